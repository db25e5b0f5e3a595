#!/usr/bin/env bash
# Runs every test of a build tree; starts a virtual display when there is none.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -f "$PWD/tools/lsan.supp" ]; then
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
fi
# Mesa's software renderer draws on the calling thread: no worker threads for
# LeakSanitizer to stop at exit, and the same pixels on every machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
rm -rf "$build/test-scratch"
# LeakSanitizer's tracer thread can crash at exit while SDL's own threads wind
# down ("Tracer caught signal 11"), failing a program whose tests all passed:
# a failed program runs once more, and a real failure fails both runs.
cmd=(ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "${cmd[@]}"
fi
exec "${cmd[@]}"
