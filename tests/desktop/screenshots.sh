#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/ with build/cannon --screenshot-at, under a private Xvfb when
# no display is set. Each picture gets a progress file of its own, so nobody's saved game is touched.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/screenshots
game=build/cannon
[ -x "$game" ] || { echo "screenshots: build the game first (tools/play.sh or cmake --build build)" >&2; exit 1; }
mkdir -p "$out"
. tools/private-display.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; stop_private_display' EXIT
start_private_display 1280x1024

# An upgraded cannon lasts long enough to meet the first boss; an unupgraded one falls to it.
strong='{"ammo": 9, "damage": 9, "health": 9, "time": 9, "coins": 250}'
printf '0.5 tap Jugar\n1 key space down\n' > "$scratch/fire.input"
printf '0.5 tap Jugar\n1 key space down\n3 joystick -0.6 0\n4 joystick release\n' > "$scratch/run.input"
printf '0.5 tap Taller\n' > "$scratch/workshop.input"
printf '0.5 tap Jugar\n1 key space down\n75.5 tap Pausa\n' > "$scratch/boss-pause.input"

shot() {  # NAME SECONDS PREFS-JSON [cannon flags...]
  local name=$1 seconds=$2 prefs=$3
  shift 3
  printf '%s\n' "$prefs" > "$scratch/$name.json"
  "$game" --prefs "$scratch/$name.json" --seed 7 "$@" --screenshot-at "$seconds" "$scratch/$name.png" >/dev/null
  # Half size keeps the pictures small and still readable.
  convert "$scratch/$name.png" -resize 50% -strip -define png:compression-level=9 "$out/$name.png" 2>/dev/null ||
    cp "$scratch/$name.png" "$out/$name.png"
  echo "screenshots: $out/$name.png"
}

# A few seconds of a run as one animated GIF: frames taken the same way, a twelfth of a second apart.
# ImageMagick makes the GIF; it is installed here when missing, since only this script needs it.
animate() {  # NAME FROM-SECONDS FRAMES
  local name=$1 from=$2 count=$3 frames="$scratch/$1-frames"
  mkdir -p "$frames"
  for ((i = 0; i < count; ++i)); do
    printf '{}\n' > "$scratch/$name.json"
    "$game" --prefs "$scratch/$name.json" --seed 7 --input "$scratch/fire.input" \
      --screenshot-at "$(awk -v f="$from" -v i="$i" 'BEGIN {printf "%.4f", f + i / 12}')" \
      "$(printf '%s/%03d.png' "$frames" "$i")" >/dev/null
  done
  if ! /usr/bin/convert -version 2>/dev/null | grep -q ImageMagick; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends imagemagick >/dev/null
    else sudo apt-get install -y --no-install-recommends imagemagick >/dev/null; fi
  fi
  /usr/bin/convert -delay 8 -loop 0 "$frames"/*.png -resize 40% +dither -colors 96 -layers Optimize "$out/$name.gif"
  echo "screenshots: $out/$name.gif"
}

shot title 2 '{}'
shot workshop 2 "$strong" --input "$scratch/workshop.input"
shot run 7 '{}' --input "$scratch/run.input"
shot boss 75 "$strong" --input "$scratch/fire.input"
shot game-over 90 '{}' --input "$scratch/fire.input"
# A wide monitor: the upright frame between bars.
shot landscape 7 '{}' --size 1920x1080 --input "$scratch/run.input"
# A laptop screen, paused in a boss fight with the frame-rate overlay: the menu covers the boss's bar
# and the overlay.
shot landscape-paused 76 "$strong" --size 1366x768 --show-fps --input "$scratch/boss-pause.input"
animate run 5.5 36
