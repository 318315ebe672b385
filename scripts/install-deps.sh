#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the three programs.
# Idempotent: returns at once when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev
  libgl-dev qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  libqcustomplot-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
  socat locales
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils libcups2-dev
  libsodium-dev
  librsvg2-bin help2man lintian desktop-file-utils appstream debootstrap
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
