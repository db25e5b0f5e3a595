#!/usr/bin/env bash
# Runs every benchmark program of a build tree and prints their figures.
# Without a display the GL benchmarks get a virtual one. Fails when a program
# fails or one of its benchmarks could not run.
set -uo pipefail
build="${1:?usage: run-bench.sh <build tree>}"

if [ -z "${DISPLAY:-}" ] && [ -z "${SG_BENCH_VIRTUAL_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  export SG_BENCH_VIRTUAL_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

status=0
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
for program in "$build"/bench/*; do
  if [ ! -f "$program" ] || [ ! -x "$program" ]; then
    continue
  fi
  name="$(basename "$program")"
  : >"$report"
  if ! "$program" --benchmark_out="$report" --benchmark_out_format=json; then
    if grep -q '"error_occurred": true' "$report"; then
      echo "run-bench: a benchmark of $name could not run (see its error above)" >&2
    else
      echo "run-bench: $name failed" >&2
    fi
    status=1
  elif grep -q '"error_occurred": true' "$report"; then
    echo "run-bench: a benchmark of $name could not run (see its error above)" >&2
    status=1
  fi
done
exit $status
