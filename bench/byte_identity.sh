#!/usr/bin/env bash
# Byte-identity check of the tool's output on the benchmark projects: for each
# size, generates the project (bench/make_project.py, cached in WORK/gen), then
# on a fresh copy runs "export" into h1, "resave", and "export" again into h2,
# and lists the SHA-256 of every file the copy then holds. The list is compared
# with bench/byte_identity.sha256, made by the same script from the build
# before the speed work: a changed byte anywhere fails the check.
#
# usage: bench/byte_identity.sh [--record] CLI WORK [SIZES...]
#   --record   write the list to bench/byte_identity.sha256 instead of comparing
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
record=0
if [[ "${1:-}" == "--record" ]]; then
    record=1
    shift
fi
cli="$(realpath "$1")"
work="$2"
shift 2
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(25000 50000 100000 200000)
expected="$here/byte_identity.sha256"

mkdir -p "$work/gen"
rm -rf "$work/run"
mkdir -p "$work/run"
for n in "${sizes[@]}"; do
    if [[ ! -f "$work/gen/p$n.ini" ]]; then
        python3 "$here/make_project.py" "$n" "$work/gen/p$n.ini"
    fi
    cp -r "$work/gen/p$n" "$work/gen/p$n.ini" "$work/run/"
    "$cli" export "$work/run/p$n.ini" "$work/run/p$n-h1" >/dev/null
    "$cli" resave "$work/run/p$n.ini" >/dev/null
    "$cli" export "$work/run/p$n.ini" "$work/run/p$n-h2" >/dev/null
done
actual="$work/byte_identity.sha256"
(cd "$work/run" && find . -type f | LC_ALL=C sort | xargs sha256sum) >"$actual"
if [[ $record == 1 ]]; then
    cp "$actual" "$expected"
    echo "recorded $(wc -l <"$expected") checksums in $expected"
    exit 0
fi
# Only the sizes of this run are compared.
pattern="$(printf '\\./p%s[-./]\\|' "${sizes[@]}")"
if diff <(grep -e "${pattern%\\|}" "$expected") "$actual"; then
    echo "byte-identical: $(wc -l <"$actual") files"
else
    echo "OUTPUT CHANGED (lines above: < expected, > now)" >&2
    exit 1
fi
