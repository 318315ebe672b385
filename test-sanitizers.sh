#!/usr/bin/env bash
# Builds every program, test and fuzz target with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize and runs all tests there.
# Any sanitizer report fails its test; leaks are suppressed only inside the
# third-party libraries named in scripts/leak-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

# Also in force while the build lists the tests of each test program.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Clang, which the fuzz targets need. -O0 compiles in half the time of -O1
# and optimises no checked access away; -g1 gives the reports their lines.
# The benchmarks are left out: they measure, and test nothing. A unity build
# as in ./test.sh.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O0 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DBUILD_BENCHMARKS=OFF -DBUILD_FUZZERS=ON
cmake --build build/sanitize
# A test here spends much of its time starting up and waiting on the event
# loop, so twice as many run as there are cores.
ctest --test-dir build/sanitize --output-on-failure -j "$((2 * $(nproc)))" --timeout 300
