#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a set time, each from its
# committed seeds plus what earlier runs found, several side by side. Fails
# when any harness found a fault (its input is kept under <build>/artifacts)
# or stopped before its time was up.
#
#   tools/run-fuzz.sh [BUILD] [SECONDS] [JOBS]
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -f "$root/tools/lsan.supp" ]; then
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
fi
case $jobs in '' | *[!0-9]* | 0) echo "run-fuzz: the job count must be a positive number, not '$jobs'" >&2; exit 2 ;; esac

# One harness's run; its log is <build>/<name>.log, its exit status
# <build>/<name>.status.
run_one() {
  local harness=$1 name=${1##*/fuzz_}
  mkdir -p "$build/corpus/$name" "$build/artifacts"
  "$harness" "$build/corpus/$name" "$root/fuzz/corpus/$name" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=10 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" 2>"$build/$name.log"
  echo $? >"$build/$name.status"
}

harnesses=()
for harness in "$build"/fuzz/fuzz_*; do
  [ -x "$harness" ] && harnesses+=("$harness")
done
running=0
for harness in "${harnesses[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "== ${harness##*/fuzz_}: ${seconds}s"
  run_one "$harness" &
  running=$((running + 1))
done
wait

failed=()
short=()
for harness in "${harnesses[@]}"; do
  name=${harness##*/fuzz_}
  echo "== $name"
  if [ "$(cat "$build/$name.status" 2>/dev/null)" != 0 ]; then
    failed+=("$name")
    tail -40 "$build/$name.log"
    continue
  fi
  grep -E "stat::number_of_executed_units|cov:" "$build/$name.log" | tail -2
  # A harness that ends early without a fault (a check that stops every run,
  # a seed folder it cannot read) fuzzed nothing: libFuzzer's closing line
  # "Done N runs in S second(s)" must show the whole time.
  ran=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second(s).*/\1/p' "$build/$name.log" | tail -1)
  if [ -z "$ran" ] || [ "$ran" -lt "$seconds" ]; then
    short+=("$name")
    echo "$name stopped after ${ran:-?} of ${seconds}s" >&2
    tail -20 "$build/$name.log"
  fi
done
status=0
if [ ${#failed[@]} -gt 0 ]; then
  echo "faults found by: ${failed[*]} (inputs in $build/artifacts)" >&2
  status=1
fi
if [ ${#short[@]} -gt 0 ]; then
  echo "harnesses that did not run their ${seconds}s: ${short[*]} (logs in $build/<name>.log)" >&2
  status=1
fi
[ $status -eq 0 ] && echo "no fault found; every harness ran ${seconds}s"
exit $status
