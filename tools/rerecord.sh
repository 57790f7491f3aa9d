#!/usr/bin/env bash
# Records the end-to-end tests' runs anew, for a change that means to change how runs go: every run
# listed in tests/e2e/recorded/runs.txt gets its log and summary written again, and the recorded world's
# digest (tests/e2e/recorded/world-digest.txt) is replaced by what the game gives now, which is printed.
# Then the recorded-run tests run against what was written. Review `git diff tests/e2e/recorded` before
# committing: only the runs the change meant to change should differ.
#   tools/rerecord.sh              # with the sanitizer build in build-asan/, as tools/test.sh checks them
#   tools/rerecord.sh BUILD_DIR    # with another configured build that has the tests
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
recorded=tests/e2e/recorded
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCANNON_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCANNON_SANITIZE=ON \
    -DCANNON_BENCH=OFF >/dev/null
fi
jobs=$(( $(nproc) < 5 ? $(nproc) : 5 ))
cmake --build "$build" -j "$jobs" --target cannon-sim tests_e2e
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

while read -r name args; do
  case "$name" in '' | '#'*) continue ;; esac
  # @FILE names a file beside the list, as the test reads it.
  options=()
  for a in $args; do
    case "$a" in @*) options+=("$recorded/${a#@}") ;; *) options+=("$a") ;; esac
  done
  echo "rerecord: $name"
  "$build/cannon-sim" "${options[@]}" --resources resources --log "$recorded/$name.log" \
    --summary "$recorded/$name.json"
done <"$recorded/runs.txt"

digest=$(mktemp)
trap 'rm -f "$digest"' EXIT
CANNON_WORLD_DIGEST_TO="$digest" "$build/tests/tests_e2e" --gtest_filter='RecordedWorld.*' --gtest_brief=1 \
  >/dev/null || true
if [ ! -s "$digest" ]; then
  echo "rerecord: the recorded world's test wrote no digest" >&2
  exit 1
fi
cp "$digest" "$recorded/world-digest.txt"
echo "rerecord: world digest $(cat "$recorded/world-digest.txt")"
"$build/tests/tests_e2e" --gtest_filter='Seeded/RecordedRun.*:RecordedWorld.*' --gtest_brief=1
git --no-pager diff --stat -- "$recorded"
