#!/usr/bin/env bash
# Installs what is missing, builds every program, test and benchmark, and runs all tests.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
# Release: the tests run on the code as it ships, and without debug
# information the build takes a quarter less time. A unity build parses the
# Qt headers once per batch of sources instead of once per source.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
