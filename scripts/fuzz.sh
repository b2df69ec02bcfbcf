#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs each for SECONDS
# (default 60). A longer run, e.g. an hour per target:
#   bash scripts/fuzz.sh 3600
# Each target starts from a copy of its seed corpus (fuzz/corpus/<name>/, or
# fuzz/corpus/<prefix>/ for a target named <prefix>_<what>) under build-fuzz/,
# where new inputs and any crash files go; the repository is left untouched.
# Exits non-zero when a target finds a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

# The stack dump of failed checks uses GCC's libbacktrace; clang finds its
# library but not its header, so only that header is put on clang's path.
gccInclude="$PWD/build-fuzz/gcc-include"
mkdir -p "$gccInclude"
ln -sf "$(gcc -print-file-name=include)/backtrace.h" "$gccInclude/backtrace.h"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -isystem $gccInclude"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCRIVANE_FUZZ=ON -DSCRIVANE_GUI=OFF -DSCRIVANE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null

names=()
for src in fuzz/*.cpp; do
  names+=("$(basename "$src" .cpp)")
done
cmake --build build-fuzz -j2 --target "${names[@]/#/fuzz_}"

for name in "${names[@]}"; do
  seeds="fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds="fuzz/corpus/${name%%_*}"
  corpus="build-fuzz/corpus/$name"
  artifacts="build-fuzz/artifacts/$name/"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$seeds" ]; then
    cp "$seeds"/* "$corpus"/
  fi
  echo "== fuzz_$name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus"
done
