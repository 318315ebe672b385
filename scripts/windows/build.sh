#!/usr/bin/env bash
# Cross-builds the three programs and their tests for 64-bit Windows into
# build/windows (benchmarks and fuzzers stay Linux-only). Extra arguments go
# to the build step (e.g. --target rigsheet).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$WINDOWS_REPO_ROOT/scripts/windows/build-deps.sh"

# Only the cross-built libraries are found by pkg-config, never the machine's own.
export PKG_CONFIG_LIBDIR=$WINDOWS_DEPS_PREFIX/lib/pkgconfig PKG_CONFIG_PATH=
launcher=()
if [ -n "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$WINDOWS_REPO_ROOT" -B "$WINDOWS_BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_REPO_ROOT/scripts/windows/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_BENCHMARKS=OFF -DBUILD_FUZZERS=OFF "${launcher[@]}" >/dev/null
cmake --build "$WINDOWS_BUILD_DIR" "$@"
