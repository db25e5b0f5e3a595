#!/usr/bin/env bash
# Runs every test of a build tree; starts a virtual display when there is none.
# Arguments after the build tree and the job count go to ctest, so that
# `tools/run-tests.sh build 4 -R '^test_Classes_combat$'` runs one program
# with the same settings as the whole suite.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
if [ -z "${DISPLAY:-}" ] && [ -z "${SG_RUN_TESTS_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  export SG_RUN_TESTS_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$jobs" "${@:3}"
fi
# The sanitizer's watch on __tls_get_addr guesses where a thread's dynamic TLS
# block begins: a block that glibc happens to place 16 bytes into a page is
# read as an old glibc's block header, and the leak check at exit then scans
# from an address taken out of the allocator's own chunk header and crashes
# ("Tracer caught signal 11"). Where the block lands depends on the run, so a
# program could fail on one machine and pass on the next. Without the watch,
# glibc's dynamic TLS blocks are still scanned, as allocations of the dynamic
# loader. An ASAN_OPTIONS given from outside can set it back on.
export ASAN_OPTIONS=intercept_tls_get_addr=0:${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# This run gives a display (its own when there is none) and the build's data:
# a test that would skip for want of either fails instead, and the run checks
# below that no program skipped every case.
export SG_TESTS_SKIP_NOTHING=${SG_TESTS_SKIP_NOTHING:-1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -f "$PWD/tools/lsan.supp" ]; then
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
fi
# Mesa's software renderer draws on the calling thread: no worker threads for
# LeakSanitizer to stop at exit, and the same pixels on every machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# With no session bus, libdbus's search for one (which SDL's video start-up
# makes) keeps a buffer to the end: every program then ended with a leak to
# match against the suppressions, and matching it read the debug sections of
# every library loaded. The tests use no bus.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}

# The tests' saves and scratch files live in memory when the machine has room
# for them: the game syncs its save to disk at every step, and on disk those
# syncs took a third of the suite's time. A run that passes leaves nothing in
# memory; a failed one keeps its files for a look until the next run.
scratch="$build/test-scratch"
memory=/dev/shm
fresh_scratch() {
  if [ -L "$scratch" ]; then
    rm -rf -- "$(readlink "$scratch")"
  fi
  rm -rf -- "$scratch"
  local room
  room=$(df -Pk "$memory" 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [ -d "$memory" ] && [ -w "$memory" ] && [ "${room:-0}" -ge $((4 * 1024 * 1024)) ]; then
    ln -s "$(mktemp -d "$memory/sg-test-scratch.XXXXXX")" "$scratch"
  fi
}
drop_scratch() {
  if [ -L "$scratch" ]; then
    rm -rf -- "$(readlink "$scratch")" "$scratch"
  fi
}
fresh_scratch
# A sanitized test program takes up to about this much memory (the largest,
# the screens' and the refusal run's shards, reached 940 MB of their own and
# their share of the libraries): no more of them run side by side than the
# memory free now holds, or the kernel reclaims pages under them until they
# meet their time limit.
programMb=${SG_TEST_PROGRAM_MB:-1000}
freeKb=$(awk '$1 == "MemAvailable:" { print $2 }' /proc/meminfo 2>/dev/null || true)
if [ -n "$freeKb" ]; then
  fit=$((freeKb / (programMb * 1024)))
  [ "$fit" -ge 1 ] || fit=1
  if [ "$fit" -lt "$jobs" ]; then
    echo "run-tests: $fit side by side, not $jobs: $((freeKb / 1024)) MB free, a test program takes up to $programMb MB"
    jobs=$fit
  fi
fi
# Tests that run their own workers (the crash points) take as many as this.
export JOBS="$jobs"

log="$build/Testing/Temporary/LastTest.log"
failedList="$build/Testing/Temporary/LastTestsFailed.log"
shown="$build/Testing/Temporary/LastRunTests.log"
mkdir -p "$build/Testing/Temporary"
# ctest, its output also kept in $shown; sets status.
run_ctest() {
  rm -f -- "$failedList"
  set +e
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$shown"
  status=${PIPESTATUS[0]}
  set -e
}
# Each test program names the case it runs in a file beside its scratch
# folder and removes it when its cases are over: a failed program that left
# one was stopped (its time limit) or crashed in that case.
tell_unfinished_cases() {
  [ -f "$failedList" ] || return 0
  local line name file
  while IFS= read -r line; do
    name=${line#*:}
    file="$scratch/$name.case"
    [ -f "$file" ] || continue
    if grep -qE "Test +#[0-9]+: $name \.+\*\*\*Timeout" "$shown"; then
      echo "run-tests: $name met its time limit in case $(cat "$file")" >&2
    else
      echo "run-tests: $name ended in case $(cat "$file")" >&2
    fi
  done <"$failedList"
}
# A program that skipped every case tested nothing: the run fails, but for
# those that may skip whatever the machine (ctest label may_skip).
refuse_skipped() {
  local skipped mayskip refused=()
  skipped=$(sed -nE 's/^[[:space:]]+[0-9]+ - (.+) \(Skipped\)$/\1/p' "$shown")
  [ -n "$skipped" ] || return 0
  mayskip=$(ctest --test-dir "$build" -N -L '^may_skip$' | sed -nE 's/^ *Test +#[0-9]+: (.+)$/\1/p')
  for name in $skipped; do
    grep -qxF -- "$name" <<<"$mayskip" || refused+=("$name")
  done
  if [ ${#refused[@]} -gt 0 ]; then
    echo "run-tests: tested nothing (every case skipped): ${refused[*]}" >&2
    nothingTested=1
  fi
}

nothingTested=0
run_ctest "${@:3}"
tell_unfinished_cases
refuse_skipped
if [ $status -eq 0 ]; then
  if [ $nothingTested -ne 0 ]; then
    exit 1
  fi
  drop_scratch
  exit 0
fi

# Should LeakSanitizer's tracer still crash at exit, failing a program whose
# tests all passed, that program runs once more; any other failure stands.
[ -f "$failedList" ] && [ -f "$log" ] || exit $status
tracer=()
others=()
while IFS= read -r line; do
  name=${line#*:}
  # The output block of that test in the log, from its start to its end line.
  if awk -v name="$name" '
      $0 == "\"" name "\" start time:" || index($0, "\"" name "\" start time:") == 1 { inside = 1 }
      inside && /Tracer caught signal/ { found = 1 }
      inside && index($0, "\"" name "\" end time:") == 1 { inside = 0 }
      END { exit found ? 0 : 1 }' "$log"; then
    tracer+=("$name")
  else
    others+=("$name")
  fi
done <"$failedList"
if [ ${#others[@]} -gt 0 ]; then
  echo "failed: ${others[*]}" >&2
  exit 1
fi
[ ${#tracer[@]} -gt 0 ] || exit $status
pattern=$(printf '%s\n' "${tracer[@]}" | sed 's/[][\.*^$+?(){}|/]/\\&/g' | paste -sd '|')
echo "retried after LeakSanitizer's tracer crashed at exit: ${tracer[*]}"
fresh_scratch
run_ctest -R "^($pattern)\$"
tell_unfinished_cases
if [ $status -ne 0 ]; then
  echo "failed again when retried: ${tracer[*]}" >&2
  exit 1
fi
echo "retried tests (passed on the second run): ${tracer[*]}"
[ $nothingTested -eq 0 ] || exit 1
drop_scratch
