#!/usr/bin/env bash
# Prints the minutes a fresh clone takes to build and to pass its tests on
# two cores with an empty compiler cache, as CI does on a small machine, and
# then the minutes a second clone at another path takes to build with the
# cache the first one left:
#   tools/two-core-minutes.sh [COMMIT] [CORES]
# COMMIT defaults to HEAD, CORES (for taskset) to 0,1. The clones, their cache
# and the logs stay in a temporary folder, named at the end.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
cores=${2:-0,1}
work=$(mktemp -d "${TMPDIR:-/tmp}/two-core-minutes.XXXXXX")
git clone -q "$repo" "$work/clone" && git -C "$work/clone" checkout -q "$(git -C "$repo" rev-parse "$commit")" || exit 1
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"
cd "$work/clone" || exit 1
start=$(date +%s)
taskset -c "$cores" make build JOBS=2 >"$work/build.log" 2>&1
built=$?
middle=$(date +%s)
taskset -c "$cores" make test JOBS=2 >"$work/test.log" 2>&1
tested=$?
end=$(date +%s)
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }
echo "build: $(minutes $((middle - start))) min (status $built)"
echo "tests: $(minutes $((end - middle))) min (status $tested)"
echo "total: $(minutes $((end - start))) min"
echo "slowest programs:"
grep -E 'Test +#' "$work/test.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -10
# The same commit at another path, on the cache the first clone filled.
git clone -q "$repo" "$work/again" && git -C "$work/again" checkout -q "$(git -C "$repo" rev-parse "$commit")" || exit 1
cd "$work/again" || exit 1
again=$(date +%s)
taskset -c "$cores" make build JOBS=2 >"$work/warm-build.log" 2>&1
rebuilt=$?
echo "warm build: $(minutes $(($(date +%s) - again))) min (status $rebuilt)"
echo "logs in $work"
