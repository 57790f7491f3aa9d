#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 14, -fsanitize=fuzzer,address,undefined) in build-fuzz/ and runs
# each for SECONDS (default 10) from the seed corpora in fuzz/corpus/. New inputs go to
# build-fuzz/corpus/, a crash's input to build-fuzz/artifacts/ (the build folder's, with --build); any crash
# fails the script.
#   tools/fuzz.sh           # ten seconds a target
#   tools/fuzz.sh 600       # the longer run: ten minutes a target
#   tools/fuzz.sh --build build-clang 10   # in a tree already configured with clang and CANNON_FUZZ=ON
#                                          # (tools/test.sh's clang build): only the targets are built
#   tools/fuzz.sh --seed 1 10              # the same mutations on every machine, so a failure found by
#                                          # the test command shows up again when run here
set -euo pipefail
cd "$(dirname "$0")/.."
build=
seed=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build)
      build=${2:?--build needs a build folder}
      shift 2
      grep -q '^CANNON_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null ||
        { echo "fuzz: $build is not configured with -DCANNON_FUZZ=ON" >&2; exit 2; }
      ;;
    --seed)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --seed needs a positive number" >&2; exit 2; }
      seed=(-seed="$2")
      shift 2
      ;;
    *) break ;;
  esac
done
seconds=${1:-10}
[[ $seconds =~ ^[1-9][0-9]*$ && $# -le 1 ]] || { echo "fuzz: usage: tools/fuzz.sh [--build DIR] [--seed N] [SECONDS]" >&2; exit 2; }
targets=(input_script prefs_store settings_file packaged_data replay medal_book score_answers submit_request)
if [ -z "$build" ]; then
  build=build-fuzz
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANNON_FUZZ=ON \
    -DCANNON_TESTS=OFF -DCANNON_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seeds too big to keep in the repository: nesting deep enough to overflow a stack that recurses once a
# level (400,000 levels, under the 1 MB read cap), so every run starts from one.
mkdir -p "$build/corpus/settings_file" "$build/corpus/prefs_store"
python3 -c "import sys; sys.stdout.write('{\"muted\": true, \"x\": ' + '[' * 400000)" \
  >"$build/corpus/settings_file/deep-nesting"
python3 -c "import sys; sys.stdout.write('{\"coins\": 5, \"x\": ' + '{\"a\":' * 150000)" \
  >"$build/corpus/prefs_store/deep-nesting"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  log="$build/fuzz-$t.log"
  if ! "$build/fuzz/fuzz_$t" "${seed[@]}" -max_total_time="$seconds" -print_final_stats=1 -max_len=1100000 \
    -artifact_prefix="$build/artifacts/" "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $t failed; the input is in $build/artifacts/" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t: $runs inputs in ${seconds} s, no failure"
done
