#!/usr/bin/env bash
# Builds and starts the editor on the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
if [ $# -eq 0 ]; then
  set -- examples/Demo.ini
fi
exec ./build/scrivane "$@"
