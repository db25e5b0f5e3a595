#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  g++ clang-14 libclang-rt-14-dev lld cmake ninja-build ccache pkg-config make python3
  libsqlite3-dev sqlite3 libssl-dev rapidjson-dev libtinyxml2-dev
  libpng-dev libjpeg-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev
  libglew-dev uthash-dev libsdl2-dev libx11-dev libgtest-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-font-awesome xvfb xauth xfonts-base libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "error: these packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
