#!/usr/bin/env bash
# Builds the Debian package of the three programs from a Release build without
# tests or benchmarks: build/package/mercury-utilities_<version>_<arch>.deb.
# Usage: scripts/build-package.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/package}"
# As dpkg-buildpackage does: the modes in the package never depend on the
# caller's umask.
umask 0022

./scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
  -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
