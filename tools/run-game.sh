#!/usr/bin/env bash
# Starts the game from a build tree; further arguments go to the program
# ("fullscreen", or "winwidth W winheight H").
set -euo pipefail
build=${1:-build-run}
program="$build/app/velmorrans"
if [ ! -x "$program" ]; then
  echo "The program was not built: $program is missing." >&2
  exit 1
fi
exec "$program" "${@:2}"
