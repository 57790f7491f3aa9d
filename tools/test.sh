#!/usr/bin/env bash
# The test command (README's second line; CI runs it from a fresh clone through .ci/run). Each build is
# made once and only with what its steps use:
#   build/        g++ Release: the programs the stress, load and parity tests start, and the benchmarks
#                 (built here only, so they keep compiling)
#   build-asan/   g++ Debug with AddressSanitizer and UndefinedBehaviorSanitizer: every test
#   build-tsan/   g++ Debug with ThreadSanitizer: only the test programs that draw nothing
#   build-clang/  clang Release, instrumented for the fuzzers: clang's warnings and the fuzz targets
#   build-wasm/   the web build (into build-web/), checked under node and in headless chromium
# With ccache installed (tools/deps.sh installs it) the native compilers go through it, so a second
# run, or another clone on the same machine, compiles only what changed. Each step prints the seconds
# gone, so a slow one shows.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
started=$SECONDS
steps=()
step() {
  steps+=("$(printf '%5d s  %s' $((SECONDS - started)) "$*")")
  printf '== test: %s (at %d s)\n' "$*" $((SECONDS - started))
}
# On the way out, pass or fail: when each step started, then how many passed (the one running at a
# failure failed), as the closing line.
finish() {
  local rc=$? failed=0
  [ "$rc" -eq 0 ] || failed=1
  printf '== test: the steps, from the start (%d s in all):\n' $((SECONDS - started))
  printf '%s\n' "${steps[@]}"
  printf 'steps: %d passed, %d failed\n' $((${#steps[@]} - failed)) "$failed"
}
trap finish EXIT

step "house style and layers"
tools/format-check.sh
tools/layer-check.py

strict=(-G Ninja -DCANNON_WERROR=ON)
if command -v ccache >/dev/null 2>&1; then
  # Paths below the clone are hashed relative to it, and debug information names them relative to it
  # too (ccache hashes the build folder of a -g compile unless it is mapped), so two clones share a cache.
  strict+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache "-DCMAKE_CXX_FLAGS=-fdebug-prefix-map=$PWD=.")
  export CCACHE_BASEDIR=$PWD
fi

step "a packager's plain configure needs neither GoogleTest nor Google Benchmark"
rm -rf build-plain
cmake -S . -B build-plain --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
for off in CANNON_TESTS CANNON_BENCH; do
  grep -qx "$off:BOOL=OFF" build-plain/CMakeCache.txt || { echo "test: a plain configure turned $off on" >&2; exit 1; }
done
rm -rf build-plain

step "g++ Release with the benchmarks (build/)"
cmake -S . -B build "${strict[@]}" -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF -DCANNON_BENCH=ON \
  -DCANNON_SCORES=ON >/dev/null
cmake --build build -j "$jobs"
tools/link-check.py build

step "every test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DCANNON_SANITIZE=ON -DCANNON_TESTS=ON \
  -DCANNON_BENCH=OFF -DCANNON_SCORES=ON >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Threads under ThreadSanitizer: the test programs that draw nothing themselves (the programs some of
# them start do; Mesa's own races are suppressed by name in tools/tsan-suppressions.txt).
step "the tests that draw nothing under ThreadSanitizer (build-tsan/)"
cmake -S . -B build-tsan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DCANNON_TSAN=ON -DCANNON_TESTS=ON \
  -DCANNON_BENCH=OFF >/dev/null
tsan_tests=(tests_platform tests_app tests_game tests_scenes tests_desktop)
cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/tools/tsan-suppressions.txt" "build-tsan/tests/$t" --gtest_brief=1
done

# File by file (the others build in unity batches), so a file that forgot an include still fails here.
step "clang Release, instrumented for the fuzzers, file by file (build-clang/)"
cmake -S . -B build-clang "${strict[@]}" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release -DCANNON_FUZZ=ON \
  -DCANNON_TESTS=OFF -DCANNON_BENCH=OFF -DCANNON_SCORES=ON -DCANNON_UNITY=OFF >/dev/null
cmake --build build-clang -j "$jobs"

# Saved progress under fire: kills at random moments, two copies on one file; then the fuzzers, briefly
# and from one seed, so what they find here is found again by anyone who runs them.
step "progress under kills and two copies"
tests/stress/kill_test.sh 100 build
tests/stress/two_copies_test.sh build
# The leaderboard under load, with a kill -9 in the middle: nothing lost, nothing false on the board.
step "the leaderboard under load"
tests/scores/load_test.py --build build --clients 8 --valid 24 --invalid 12 --seconds 60
step "the fuzzers"
tools/fuzz.sh --build build-clang --seed 1 10

# The web build; the headless game under node against the native one; the page in a real browser.
step "the web build, under node and in chromium"
CANNON_WERROR=ON tools/web.sh --build-only
CANNON_WEB_SCREENSHOTS=build-wasm/screenshots node --test tests/web/
