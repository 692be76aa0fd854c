#!/usr/bin/env bash
# Installs what the editor and its tests need from Debian 12's packages.
# Idempotent: when everything is present it installs nothing and takes a second.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libfreeimage-dev libminizip-dev zlib1g-dev libxml2-dev libgl-dev
  libgl1-mesa-dri librsvg2-common fonts-dejavu-core locales
  xvfb xauth mesa-utils
  clang-14 libclang-rt-14-dev valgrind
)

missing=()
for p in "${packages[@]}"; do
  # No pipe into grep -q: under pipefail an early exit of grep could count an
  # installed package as missing.
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  if [ "$status" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
