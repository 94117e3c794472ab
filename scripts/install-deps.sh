#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ qt6-base-dev libgl-dev
  libhidapi-dev libudev-dev libsqlite3-dev libtomcrypt-dev libminizip-dev
  zlib1g-dev libjpeg-dev libhpdf-dev libharfbuzz-dev libharfbuzz-subset0 libgtest-dev libgmock-dev
  fonts-wqy-microhei fonts-liberation2 qt6-translations-l10n
  xvfb xauth poppler-utils python3
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
