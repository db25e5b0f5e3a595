#!/usr/bin/env bash
# Prints the minutes a fresh clone takes to build and to pass its tests on
# two cores with an empty compiler cache, as CI does on a small machine, and
# then the minutes a second clone at another path takes to build with the
# cache the first one left:
#   tools/two-core-minutes.sh [COMMIT] [CORES]
# COMMIT defaults to HEAD, CORES (for taskset) to 0,1. Besides the minutes it
# prints where the build's went (the compiler's and the linker's minutes by
# kind of target, from ninja's log), how many tests passed, the minutes the
# test programs took together and the slowest of them. The clones, their
# cache and the logs stay in a temporary folder, named at the end.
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
# Each step of ninja's log once (a step that makes several files is listed
# once a file), its minutes summed by the kind of what it made.
if [ -f build/.ninja_log ]; then
  steps=$(awk -F '\t' 'NR > 1 && !seen[$1 " " $2 " " $5]++ {
      t = $4; kind = "other steps"
      if (t ~ /\.o$/ && t ~ /^(engine|Classes|app)\//) kind = "compiling the engine and the game"
      else if (t ~ /\.o$/ && t ~ /^tests\//) kind = "compiling the tests"
      else if (t ~ /\.o$/) kind = "compiling the benchmarks, harnesses and tools"
      else if (t ~ /\.(so|a)$/ || t ~ /^(tests|bench|fuzz|app|tools)\/[^\/.]+$/) kind = "linking"
      else if (t ~ /Resources\//) kind = "generating the data"
      sum[kind] += ($2 - $1) / 60000 }
    END { for (kind in sum) printf "%5.1f min %s\n", sum[kind], kind }' build/.ninja_log | sort -rn)
  awk '{ s += $1 } END { printf "  steps together: %.1f min of one core\n", s }' <<<"$steps"
  sed 's/^/    /' <<<"$steps"
fi
echo "tests: $(minutes $((end - middle))) min (status $tested)"
grep -E '^[0-9]+% tests passed' "$work/test.log" | tail -1 | sed 's/^/  /'
programs=$(grep -E 'Test +#[0-9]+: .* sec$' "$work/test.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/')
awk '{ s += $1 } END { printf "  programs together: %.1f min of one core\n", s / 60 }' <<<"$programs"
echo "total: $(minutes $((end - start))) min"
echo "slowest programs:"
sort -rn <<<"$programs" | head -10
# The same commit at another path, on the cache the first clone filled.
git clone -q "$repo" "$work/again" && git -C "$work/again" checkout -q "$(git -C "$repo" rev-parse "$commit")" || exit 1
cd "$work/again" || exit 1
again=$(date +%s)
taskset -c "$cores" make build JOBS=2 >"$work/warm-build.log" 2>&1
rebuilt=$?
echo "warm build: $(minutes $(($(date +%s) - again))) min (status $rebuilt)"
echo "logs in $work"
