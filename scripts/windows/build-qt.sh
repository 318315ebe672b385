#!/usr/bin/env bash
# Builds Qt 6.4.2 (qtbase) for 64-bit Windows with Debian's MinGW-w64 (POSIX
# threads) from Debian's own qt6-base source package (Debian's patches
# applied, then ours in qt-patches/), and installs it into PREFIX (default
# $WINDOWS_QT_PREFIX, /opt/qt6-mingw64): some 1 300 compile steps, an hour or
# more on 2 cores.
# build-deps.sh runs it when no prebuilt archive is found.
# Usage: build-qt.sh [PREFIX]
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/debian-source.sh"
prefix=$(realpath -m "${1:-$WINDOWS_QT_PREFIX}")
"$WINDOWS_REPO_ROOT/scripts/install-deps.sh" --windows

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$(debian_source qt6-base "$work")
for patch in "$WINDOWS_REPO_ROOT"/scripts/windows/qt-patches/*.patch; do
  patch -d "$src" -p1 --quiet <"$patch"
done

# Qt's own toolchain file (lib/cmake/Qt6/qt.toolchain.cmake) loads this one
# from beside the installation.
cat >"$work/mingw-toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $MINGW_CC)
set(CMAKE_CXX_COMPILER $MINGW_CXX)
set(CMAKE_RC_COMPILER $MINGW_HOST-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$MINGW_HOST)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Host tools (moc, rcc, uic) come from Debian's qt6-base-dev-tools, the same
# 6.4.2. The bundled third-party libraries are used, never the machine's own.
# Left out: OpenGL, SQL, D-Bus, OpenSSL, and tablet events (Debian's source
# lacks the Wintab header).
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=/usr/src/qt" -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=/usr/src/qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF \
  -DQT_FEATURE_system_zlib=OFF -DQT_FEATURE_system_pcre2=OFF -DQT_FEATURE_system_harfbuzz=OFF \
  -DQT_FEATURE_system_freetype=OFF -DQT_FEATURE_system_png=OFF -DQT_FEATURE_system_jpeg=OFF \
  -DQT_FEATURE_system_doubleconversion=OFF >/dev/null
cmake --build "$work/build" -j"$(nproc)"

# Installed aside first and moved into place at the end, so that a build that
# fails leaves no half installation that would pass for a whole one.
DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null
stage=$work/stage$prefix
rm -rf "$stage/doc"
cp "$work/mingw-toolchain.cmake" "$stage/"
sed -i "s|^set(__qt_initially_configured_toolchain_file \".*\")|set(__qt_initially_configured_toolchain_file \"\${CMAKE_CURRENT_LIST_DIR}/../../../mingw-toolchain.cmake\")|" \
  "$stage/lib/cmake/Qt6/qt.toolchain.cmake"
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
mv "$stage" "$prefix"
echo "Qt for Windows built into $prefix"
