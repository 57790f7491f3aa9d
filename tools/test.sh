#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then the
# tests that draw nothing under ThreadSanitizer.
# Also builds the optimised build in build/ (so that build/cannon-sim and build/cannon exist) and a clang
# build in build-clang/, so that every compiler and optimisation level we ship stays warning-free, and
# the web build in build-web/, checked under node and in headless chromium (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
strict=(-G Ninja -DCANNON_WERROR=ON)
cmake -S . -B build "${strict[@]}" -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF -DCANNON_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-clang "${strict[@]}" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release \
  -DCANNON_TESTS=OFF -DCANNON_BENCH=OFF >/dev/null
cmake --build build-clang -j "$jobs"
cmake -S . -B build-asan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DCANNON_SANITIZE=ON -DCANNON_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
# Threads under ThreadSanitizer: the test programs that draw nothing themselves (the programs some of
# them start do; Mesa's own races are suppressed by name in tools/tsan-suppressions.txt).
cmake -S . -B build-tsan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DCANNON_TSAN=ON -DCANNON_BENCH=OFF >/dev/null
tsan_tests=(tests_platform tests_app tests_game tests_scenes tests_desktop)
cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/tools/tsan-suppressions.txt" "build-tsan/tests/$t" --gtest_brief=1
done
# Saved progress under fire: kills at random moments, two copies on one file; then the fuzzers, briefly.
tests/stress/kill_test.sh 100 build
tests/stress/two_copies_test.sh build
# The leaderboard under load, with a kill -9 in the middle: nothing lost, nothing false on the board.
tests/scores/load_test.py --build build --clients 8 --valid 24 --invalid 12 --seconds 60
tools/fuzz.sh 10
# The web build; the headless game under node against the native one; the page in a real browser.
CANNON_WERROR=ON tools/web.sh --build-only
CANNON_WEB_SCREENSHOTS=build-wasm/screenshots node --test tests/web/
