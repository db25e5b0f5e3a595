#!/usr/bin/env bash
# Starts the game from a build tree.
set -euo pipefail
build=${1:-build}
if [ -x "$build/app/velmorrans" ]; then
  exec "$build/app/velmorrans" "${@:2}"
fi
echo "Everything is built. The program itself does not exist yet: the engine and the game libraries, tools and tests are in $build."
