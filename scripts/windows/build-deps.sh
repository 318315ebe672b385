#!/usr/bin/env bash
# Makes everything the Windows cross build links against, each piece skipped
# when already there: Qt unpacked from its archive (or built from Debian's
# source when there is none), and QCustomPlot, libsodium and GoogleTest
# cross-built from Debian's own sources into one prefix.
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/debian-source.sh"
"$WINDOWS_REPO_ROOT/scripts/install-deps.sh" --windows

if [ ! -f "$WINDOWS_TOOLCHAIN" ]; then
  if archive=$(windows_qt_archive); then
    mkdir -p "$(dirname "$WINDOWS_QT_PREFIX")"
    echo "Unpacking $archive"
    tar -C "$(dirname "$WINDOWS_QT_PREFIX")" -xJf "$archive"
  else
    echo "No prebuilt Qt beside the repository (../shared/mingw-qt/qt6-mingw64-6.4.2.tar.xz): building it"
    "$WINDOWS_REPO_ROOT/scripts/windows/build-qt.sh" "$WINDOWS_QT_PREFIX"
  fi
fi

prefix=$WINDOWS_DEPS_PREFIX
mkdir -p "$prefix"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

stamp() { echo "$prefix/.built-$1"; }

if [ ! -f "$(stamp qcustomplot-2.1.0)" ]; then
  echo "Cross-building QCustomPlot"
  src=$(debian_source qcustomplot "$work")
  cmake -S "$WINDOWS_REPO_ROOT/scripts/windows/qcustomplot" -B "$work/qcp-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DQCP_SOURCE_DIR="$src" \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/qcp-build" >/dev/null
  cmake --install "$work/qcp-build" >/dev/null
  touch "$(stamp qcustomplot-2.1.0)"
fi

# Its licence, which the installer ships, beside it (also into a prefix built without it).
sodium_licence=$prefix/share/licenses/libsodium/LICENSE
if [ ! -f "$(stamp libsodium-1.0.18)" ] || [ ! -f "$sodium_licence" ]; then
  src=$(debian_source libsodium "$work")
  if [ ! -f "$(stamp libsodium-1.0.18)" ]; then
    echo "Cross-building libsodium"
    ( cd "$src" && autoreconf -fi >/dev/null 2>&1 && ./configure -q --host="$MINGW_HOST" CC="$MINGW_CC" --prefix="$prefix" \
        --disable-static --enable-shared --disable-dependency-tracking >/dev/null &&
      make -s -j"$jobs" >/dev/null 2>&1 && make -s install >/dev/null )
    touch "$(stamp libsodium-1.0.18)"
  fi
  install -D -m 644 "$src/LICENSE" "$sodium_licence"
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
