#!/usr/bin/env bash
# Takes the pictures of the medals at the desktop's 1080x1920, docs/screenshots/medals-<lang>.png (the
# MEDALLAS screen with some medals earned and a player's stats) and medal-banner-<lang>.png (the banner of
# a medal earned in a run: a boss beaten without a hit by the built-in player), with build/cannon (or
# $CANNON_GAME) --screenshot-at under a private Xvfb when no display is set. Screenshots never write the
# progress, the records or the medals, so the fixtures below stay as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/screenshots
game=${CANNON_GAME:-build/cannon}
[ -x "$game" ] || { echo "medal-screenshots: build the game first (cmake --build build)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :95 -screen 0 1280x2000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:95
  sleep 1
fi
export LIBGL_ALWAYS_SOFTWARE=1

# A player some 18 runs in, the shop bought whole: every number agrees with the medals shown earned
# (and with those not: no run of ten minutes, fewer than 25 runs, three daily days), and the screws left
# are those earned less those spent. FLAWLESS is not earned yet: the banner picture earns it.
printf '%s\n' '{"ammo": 9, "damage": 9, "health": 9, "time": 9, "coins": 250}' > "$scratch/prefs.json"
mkdir -p "$scratch/prefs.replays"
cat > "$scratch/prefs.replays/medals.json" <<'JSON'
{"earned": ["firstBoss", "threeBosses", "level9", "screws50", "points1000", "untouchable", "ace", "fullWorkshop"],
 "stats": {"runs": 18, "secondsPlayed": 5340.6, "turretKills": 1290, "drillKills": 455, "planeKills": 160,
           "screwsEarned": 3930, "screwsSpent": 3680, "bossesBeaten": 9, "bestLevel": 9, "bestPoints": 2555,
           "bestDaily": 910, "dailyDays": 3, "lastDailyDay": 20270101}}
JSON
printf '0.5 tap Medallas\n' > "$scratch/medals.input"

for lang in es en; do
  "$game" --prefs "$scratch/prefs.json" --seed 7 --language "$lang" --size 1080x1920 --input "$scratch/medals.input" \
    --screenshot-at 1.5 "$out/medals-$lang.png" >/dev/null
  echo "medal-screenshots: $out/medals-$lang.png"
  "$game" --prefs "$scratch/prefs.json" --seed 7 --language "$lang" --size 1080x1920 --autoplay \
    --screenshot-at 66.8 "$out/medal-banner-$lang.png" >/dev/null
  echo "medal-screenshots: $out/medal-banner-$lang.png"
done
