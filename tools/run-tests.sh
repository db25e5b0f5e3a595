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
# Tests that run their own workers (the crash points) take as many as this.
export JOBS="$jobs"

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${@:3}" || status=$?
if [ $status -eq 0 ]; then
  drop_scratch
  exit 0
fi

# Should LeakSanitizer's tracer still crash at exit, failing a program whose
# tests all passed, that program runs once more; any other failure stands.
log="$build/Testing/Temporary/LastTest.log"
failedList="$build/Testing/Temporary/LastTestsFailed.log"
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
if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "^($pattern)\$"; then
  echo "failed again when retried: ${tracer[*]}" >&2
  exit 1
fi
drop_scratch
echo "retried tests (passed on the second run): ${tracer[*]}"
