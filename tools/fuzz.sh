#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 14, -fsanitize=fuzzer,address,undefined) in build-fuzz/ and runs
# each for SECONDS (default 10) from the seed corpora in fuzz/corpus/. New inputs go to
# build-fuzz/corpus/, a crash's input to build-fuzz/artifacts/; any crash fails the script.
#   tools/fuzz.sh           # what tools/test.sh runs
#   tools/fuzz.sh 600       # the longer run: ten minutes a target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
targets=(input_script prefs_store settings_file packaged_data replay submit_request)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANNON_FUZZ=ON \
  -DCANNON_TESTS=OFF -DCANNON_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seeds too big to keep in the repository: nesting deep enough to overflow a stack that recurses once a
# level (400,000 levels, under the 1 MB read cap), so every run starts from one.
mkdir -p build-fuzz/corpus/settings_file build-fuzz/corpus/prefs_store
python3 -c "import sys; sys.stdout.write('{\"muted\": true, \"x\": ' + '[' * 400000)" \
  >build-fuzz/corpus/settings_file/deep-nesting
python3 -c "import sys; sys.stdout.write('{\"coins\": 5, \"x\": ' + '{\"a\":' * 150000)" \
  >build-fuzz/corpus/prefs_store/deep-nesting
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/fuzz-$t.log"
  if ! "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -max_len=1100000 \
    -artifact_prefix=build-fuzz/artifacts/ "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $t failed; the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t: $runs inputs in ${seconds} s, no failure"
done
