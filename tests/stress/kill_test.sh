#!/usr/bin/env bash
# Kills the headless game at random moments while it earns screws (autoplay runs) and spends them (the
# workshop's buttons), again and again on one progress file. After every kill the file must parse and
# its worth (balance plus what the upgrades cost) must not have dropped; at the end no temporary file
# may be left. Usage: tests/stress/kill_test.sh [KILLS] [BUILD_DIR]
set -euo pipefail
kills=${1:-100}
build=${2:-build}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sim="$build/cannon-sim"
datos="$root/resources/datos.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefs="$work/prefs.json"
shop="$work/shop.txt"
# Tap the four upgrade buttons over and over: every affordable step is bought.
for i in $(seq 1 400); do
  t=$(awk -v i="$i" 'BEGIN { printf "%.2f", i * 0.05 }')
  for b in UpgradeDam UpgradeHealth UpgradeTime UpgradeVel; do echo "$t tap $b"; done
done >"$shop"

worth=0
leftovers=0
for k in $(seq 1 "$kills"); do
  if ((RANDOM % 3 == 0)); then
    args=(--scene Taller --input "$shop" --seconds 20)
  else
    args=(--scene Scene1 --autoplay --seconds 100000 --seed "$k")
  fi
  "$sim" --prefs "$prefs" --quiet "${args[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r % 600) / 1000 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -e "$prefs" ]; then
    now=$(python3 "$here/progress_check.py" "$prefs" "$datos") || { echo "kill $k: the progress file does not parse"; exit 1; }
    if ((now < worth)); then
      echo "kill $k: progress dropped from $worth to $now"
      exit 1
    fi
    worth=$now
  fi
  leftovers=$((leftovers + $(find "$work" -name 'prefs.json.tmp*' | wc -l)))
done
# A game that starts cleans what killed ones left.
"$sim" --prefs "$prefs" --quiet --scene Taller --frames 2 >/dev/null 2>&1
if find "$work" -name 'prefs.json.tmp*' | grep -q .; then
  echo "a temporary file remains after a clean start"
  exit 1
fi
echo "kill test: $kills kills, the file parsed every time, worth rose to $worth, $leftovers temporary file(s) seen after kills, none left"
