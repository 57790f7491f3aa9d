#!/usr/bin/env bash
# Two copies of the headless game on one progress file: the first saves as if alone, the second says
# the file is in use and saves nothing, and the file parses at every moment in between.
# Usage: tests/stress/two_copies_test.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sim="$build/cannon-sim"
datos="$root/resources/datos.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=(--scene Scene1 --autoplay --seconds 3600 --quiet)

# The first copy alone, for reference: the same seed gives the same run.
echo '{"coins": 5}' >"$work/alone.json"
"$sim" --prefs "$work/alone.json" --seed 11 "${run[@]}" >/dev/null 2>&1

echo '{"coins": 5}' >"$work/shared.json"
"$sim" --prefs "$work/shared.json" --seed 11 "${run[@]}" >/dev/null 2>&1 &
first=$!
sleep 0.1
"$sim" --prefs "$work/shared.json" --seed 12 --scene Scene1 --autoplay --seconds 3000 --log "$work/second.log" \
  >"$work/second.summary" 2>"$work/second.err" &
second=$!
checks=0
while kill -0 "$first" 2>/dev/null; do
  python3 "$here/progress_check.py" "$work/shared.json" "$datos" >/dev/null || { echo "the shared file did not parse"; exit 1; }
  checks=$((checks + 1))
  sleep 0.02
done
wait "$first"
second_exit=0
wait "$second" || second_exit=$?
grep -q "another copy of the game is using" "$work/second.log" || { echo "the second copy did not say the file is in use"; exit 1; }
# Played, but kept nothing: it says so on standard error and in its summary, and exits 1.
[ "$second_exit" -eq 1 ] || { echo "the second copy exited $second_exit, not 1"; exit 1; }
grep -q '^cannon-sim: progress was not saved: another copy of the game is using' "$work/second.err" ||
  { echo "the second copy did not say on standard error that nothing was saved"; exit 1; }
grep -q '"saved": false' "$work/second.summary" || { echo "the second copy's summary does not say \"saved\": false"; exit 1; }
if ! cmp -s "$work/alone.json" "$work/shared.json"; then
  echo "the first copy's progress differs from a run alone:"
  diff "$work/alone.json" "$work/shared.json" || true
  exit 1
fi
echo "two copies: the second was refused, the file parsed at all $checks checks, the first copy's progress is exactly what it is alone ($(python3 "$here/progress_check.py" "$work/shared.json" "$datos") worth)"
