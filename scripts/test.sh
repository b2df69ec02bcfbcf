#!/usr/bin/env bash
# Builds everything and runs every test: the platform and store tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the two fuzzers (settings-file
# reader, text store round trip) for a short while each, then the full suite
# (window tests included) under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh

echo "== Sanitizer build: platform and store tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSCRIVANE_SANITIZE=ON -DSCRIVANE_GUI=OFF -DSCRIVANE_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2

if compgen -G "fuzz/*.cpp" >/dev/null; then
  echo "== Fuzzing the settings-file reader and the text store"
  bash scripts/fuzz.sh "${SCRIVANE_FUZZ_SECONDS:-60}"
fi

echo "== Full build and test suite"
bash scripts/build.sh
xvfb-run -a ctest --test-dir build --output-on-failure
