#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the three programs
# (with --windows: those of the Windows cross build instead).
# Idempotent: returns at once when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev
  libgl-dev qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  libqcustomplot-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
  socat locales bindfs
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils libcups2-dev
  libsodium-dev
  librsvg2-bin help2man lintian desktop-file-utils appstream debootstrap weston inotify-tools
)

# Windows: the MinGW cross build, its tests under Wine and the NSIS installer
# (scripts/windows/); asked for by those scripts only.
if [ "${1:-}" = --windows ]; then
  PACKAGES=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 fonts-wine nsis librsvg2-bin icoutils dpkg-dev xz-utils autoconf automake libtool
    cmake ninja-build pkg-config qt6-base-dev-tools googletest
    xvfb xauth x11-utils xdotool socat imagemagick
  )
fi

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
