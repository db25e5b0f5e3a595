#!/usr/bin/env bash
# The start's figures as the notes give them: StartupBench's every later start
# beside the bare window, first with the cores given, then held to two of
# them, then to one, each in a run of its own whose virtual display (its X
# server) is held to the same cores, as on a machine that has only those.
#   tools/startup-bench.sh <bench build tree> [cores] [runs]
# cores as taskset takes them ("12,13,14" or "12-14"; default: every core
# this shell may use); runs, how many runs of each (default 1). The machine's
# load stands before each run.
set -euo pipefail
build="${1:?usage: startup-bench.sh <bench build tree> [cores] [runs]}"
bench="$build/bench/StartupBench"
[ -x "$bench" ] || { echo "startup-bench: no $bench (make bench builds it)" >&2; exit 2; }
cores=$(python3 -c '
import os, sys
given = sys.argv[1]
if not given:
    print(",".join(map(str, sorted(os.sched_getaffinity(0)))))
else:
    out = []
    for item in given.split(","):
        a, _, b = item.partition("-")
        out += range(int(a), int(b or a) + 1)
    print(",".join(map(str, out)))
' "${2:-}")
runs="${3:-1}"
two=$(echo "$cores" | cut -d, -f1-2)
one=$(echo "$cores" | cut -d, -f1)
status=0
for run in $(seq "$runs"); do
  for case in "$cores:BM_StartToMainMenu/" "$two:BM_StartToMainMenuOnTwoCores" "$one:BM_StartToMainMenuOnOneCore"; do
    held="${case%%:*}"
    echo "run $run, cores $held, $(uptime | sed 's/.*load/load/')"
    SG_STARTUP_BENCH_CORES="$held" taskset -c "$held" xvfb-run -a -s "-screen 0 1920x1080x24" \
      "$bench" --benchmark_filter="${case#*:}" || status=1
  done
done
exit $status
