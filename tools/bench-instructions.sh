#!/usr/bin/env bash
# Counts the instructions one iteration of benchmarks takes, under callgrind:
# each program runs once with one iteration and once with ten
# (SG_BENCH_ITERATIONS, for the benchmarks that take it), and the difference
# over nine is one iteration without the set-up.
#   tools/bench-instructions.sh <bench build tree> <benchmark program>...
# e.g. tools/bench-instructions.sh build-bench ShipCombatTurnBench MissionRunBench
# Mesa compiles its shaders afresh in every run (no disk cache) and draws on
# the calling thread, so that two runs of one program count the same. The
# callgrind files stay in a temporary folder, named at the end, for
# callgrind_annotate.
set -euo pipefail
build="${1:?usage: bench-instructions.sh <bench build tree> <benchmark program>...}"
shift
[ $# -gt 0 ] || { echo "usage: bench-instructions.sh <bench build tree> <benchmark program>..." >&2; exit 2; }
if [ -z "${DISPLAY:-}" ] && [ -z "${SG_BENCH_VIRTUAL_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  export SG_BENCH_VIRTUAL_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$@"
fi
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
out=$(mktemp -d "${TMPDIR:-/tmp}/bench-instructions.XXXXXX")
total() { awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$1"; }
for bench in "$@"; do
  for n in 1 10; do
    export SG_TEST_SCRATCH="$out/scratch-$bench-$n"
    mkdir -p "$SG_TEST_SCRATCH"
    SG_BENCH_ITERATIONS=$n valgrind --tool=callgrind --callgrind-out-file="$out/$bench-$n.cg" \
      "$build/bench/$bench" >"$out/$bench-$n.log" 2>&1 || { echo "$bench failed (see $out/$bench-$n.log)" >&2; exit 1; }
  done
  one=$(total "$out/$bench-1.cg")
  ten=$(total "$out/$bench-10.cg")
  echo "$bench: $(((ten - one) / 9)) instructions an iteration ($one with one iteration)"
done
echo "callgrind files in $out"
