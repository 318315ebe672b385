#!/usr/bin/env bash
# Makes everything the Windows cross build links against, each piece skipped
# when already there: Qt unpacked from its archive, and QCustomPlot, libsodium
# and GoogleTest cross-built from Debian's own sources into one prefix.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$WINDOWS_REPO_ROOT/scripts/install-deps.sh" --windows

if [ ! -f "$WINDOWS_TOOLCHAIN" ]; then
  archive=$(windows_qt_archive)
  mkdir -p "$(dirname "$WINDOWS_QT_PREFIX")"
  echo "Unpacking $archive"
  tar -C "$(dirname "$WINDOWS_QT_PREFIX")" -xJf "$archive"
fi

prefix=$WINDOWS_DEPS_PREFIX
mkdir -p "$prefix"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# apt-get source needs a deb-src line: made from the machine's own Debian mirror.
ensure_source_lines() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local uri
  uri=$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" | $SUDO tee /etc/apt/sources.list.d/windows-deps-source.sources >/dev/null
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    $SUDO apt-get update -qq && return 0
    sleep 15
  done
  return 1
}

# Unpacks Debian's source of package $1 (with Debian's patches) into $work/$1; prints the folder.
debian_source() {
  ensure_source_lines >&2
  mkdir -p "$work/$1-dl"
  ( cd "$work/$1-dl" && apt-get source --download-only "$1" >/dev/null 2>&1 &&
    dpkg-source --no-check -x ./*.dsc "$work/$1" >/dev/null )
  echo "$work/$1"
}

stamp() { echo "$prefix/.built-$1"; }

if [ ! -f "$(stamp qcustomplot-2.1.0)" ]; then
  echo "Cross-building QCustomPlot"
  src=$(debian_source qcustomplot)
  cmake -S "$WINDOWS_REPO_ROOT/scripts/windows/qcustomplot" -B "$work/qcp-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DQCP_SOURCE_DIR="$src" \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/qcp-build" >/dev/null
  cmake --install "$work/qcp-build" >/dev/null
  touch "$(stamp qcustomplot-2.1.0)"
fi

if [ ! -f "$(stamp libsodium-1.0.18)" ]; then
  echo "Cross-building libsodium"
  src=$(debian_source libsodium)
  ( cd "$src" && autoreconf -fi >/dev/null 2>&1 && ./configure -q --host="$MINGW_HOST" CC="$MINGW_CC" --prefix="$prefix" \
      --disable-static --enable-shared --disable-dependency-tracking >/dev/null &&
    make -s -j"$jobs" >/dev/null 2>&1 && make -s install >/dev/null )
  touch "$(stamp libsodium-1.0.18)"
fi

if [ ! -f "$(stamp googletest)" ]; then
  echo "Cross-building GoogleTest"
  cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/gtest-build" >/dev/null
  cmake --install "$work/gtest-build" >/dev/null
  touch "$(stamp googletest)"
fi
echo "Windows libraries ready in $prefix"
