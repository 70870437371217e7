#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, a sanitizer build,
# and a compile of the second install layout.
set -euo pipefail
cd "$(dirname "$0")/.."
# The include drawing first: it needs no build and names the file that broke the order.
scripts/check-layers.sh
scripts/install-deps.sh
# The house style (.clang-format); scripts/check-format.sh --fix formats what it names.
scripts/check-format.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_BENCHMARKS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# ctest runs each test in a process of its own; each GoogleTest program once more as one process,
# its tests shuffled with a fixed seed (printed), so that a test leaning on another's leftovers fails.
scripts/whole-programs.sh build
# scripts/run.sh over the build just made: its standard output is the tool's alone.
scripts/run.sh show -output json -ssd | python3 -m json.tool >/dev/null

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# ThreadSanitizer: a small build of the threaded tests only (the engine, the command history).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRK_TSAN=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target zelt_async_engine_tests zelt_device_tests
# Without address randomisation: this compiler's ThreadSanitizer refuses the layouts that kernels
# with more randomisation bits give.
export TSAN_OPTIONS=halt_on_error=1
setarch "$(uname -m)" -R build-tsan/zelt/core/device/zelt_async_engine_tests
setarch "$(uname -m)" -R build-tsan/zelt/core/device/zelt_device_tests \
  --gtest_filter='CommandHistoryTest.*:CommandResultTest.*'
unset TSAN_OPTIONS

cmake -S . -B build-layout2 -G Ninja -DVRK_INSTALL_LAYOUT=2 -DVRK_TESTS=OFF >/dev/null
cmake --build build-layout2 -j "$jobs"

# libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer): each about 10 s on
# its seed corpus, with a fixed seed so that CI's verdict does not depend on luck;
# scripts/fuzz.sh 3600 runs them for hours.
FUZZ_SEED=1 scripts/fuzz.sh 10
