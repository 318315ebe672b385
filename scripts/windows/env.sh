# Sourced by the Windows scripts: where the cross-built Qt, the cross-built
# libraries and the build live, and the tools to cross-build with.
WINDOWS_REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINDOWS_QT_PREFIX=${WINDOWS_QT_PREFIX:-/opt/qt6-mingw64}
export WINDOWS_DEPS_PREFIX=${WINDOWS_DEPS_PREFIX:-/opt/mingw-deps}
export WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-$WINDOWS_REPO_ROOT/build/windows}
export WINDOWS_TOOLCHAIN=$WINDOWS_QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake
export MINGW_HOST=x86_64-w64-mingw32
export MINGW_CC=$MINGW_HOST-gcc-posix MINGW_CXX=$MINGW_HOST-g++-posix
# The prebuilt Qt archive sits beside the repository (../shared/mingw-qt);
# without it build-deps.sh builds Qt (build-qt.sh).
windows_qt_archive() {
  local archive=$WINDOWS_REPO_ROOT/../shared/mingw-qt/qt6-mingw64-6.4.2.tar.xz
  [ -f "$archive" ] || return 1
  realpath "$archive"
}
