#!/usr/bin/env bash
# Takes the pictures of the screens in both languages, docs/screenshots/faces/<size>-<lang>-<screen>.png,
# with build/cannon (or $CANNON_GAME) --screenshot-at under a private Xvfb when no display is set: every
# screen on a 9:16 phone (1080x1920) and a 9:20 one (1080x2400), drawn at that size and kept at a third
# of it, which keeps the files small and the text readable. The same screens on the web page at 390x844
# and DPR 3 come from tests/web/face-screenshots.mjs.
#   tests/desktop/face-screenshots.sh [SHAPE...]      (both shapes by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/private-display.sh
out=docs/screenshots/faces
game=${CANNON_GAME:-build/cannon}
[ -x "$game" ] || { echo "face-screenshots: build the game first (cmake --build build)" >&2; exit 1; }
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(1080x1920 1080x2400)
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; stop_private_display' EXIT
start_private_display 1280x1280

strong='{"ammo": 9, "damage": 9, "health": 9, "time": 9, "coins": 250}'
some='{"ammo": 3, "damage": 4, "health": 2, "time": 5, "coins": 180}'
printf '0.5 tap Ajustes\n' > "$scratch/settings.input"
printf '0.5 tap Jugar\n1 key space down\n' > "$scratch/fire.input"
printf '0.5 tap Jugar\n1 key space down\n3 joystick -0.6 0.3\n' > "$scratch/steer.input"
printf '0.5 tap Jugar\n1 key space down\n5 tap Pausa\n' > "$scratch/pause.input"
printf '0.5 tap Jugar\n1 key space down\n5 tap Pausa\n5.5 tap Reiniciar\n' > "$scratch/restart.input"
printf '0.5 tap Taller\n' > "$scratch/workshop.input"
printf '0.5 tap Taller\n1 tap BorrarTodo\n' > "$scratch/erase.input"

shot() {  # SHAPE LANG NAME SECONDS PREFS-JSON [cannon flags...]
  local shape=$1 lang=$2 name=$3 seconds=$4 prefs=$5
  shift 5
  printf '%s\n' "$prefs" > "$scratch/prefs.json"
  "$game" --prefs "$scratch/prefs.json" --seed 7 --language "$lang" --size "$shape" "$@" \
    --screenshot-at "$seconds" "$scratch/shot.png" >/dev/null
  # Without ImageMagick the picture is kept at full size.
  /usr/bin/convert "$scratch/shot.png" -resize 33.3333% -strip -define png:compression-level=9 \
    "$out/$shape-$lang-$name.png" 2>/dev/null || cp "$scratch/shot.png" "$out/$shape-$lang-$name.png"
  echo "face-screenshots: $out/$shape-$lang-$name.png"
}

for shape in "${shapes[@]}"; do
  for lang in es en; do
    shot "$shape" "$lang" title 2 '{}'
    shot "$shape" "$lang" settings 2 '{}' --input "$scratch/settings.input"
    # Level 0, steering left with the stick pushed (its knob and shaft show the way).
    shot "$shape" "$lang" run 3.5 '{}' --input "$scratch/steer.input"
    # The cannon rams a turret at 22.67 s: the frame after shows its white flash and the camera's jolt.
    shot "$shape" "$lang" hit 22.72 '{}' --input "$scratch/fire.input"
    shot "$shape" "$lang" level-up 31.9 "$strong" --input "$scratch/fire.input"
    shot "$shape" "$lang" boss 75 "$strong" --input "$scratch/fire.input"
    shot "$shape" "$lang" past-boss 112 "$strong" --input "$scratch/fire.input"
    shot "$shape" "$lang" pause 6 '{}' --input "$scratch/pause.input"
    shot "$shape" "$lang" restart-question 6.5 '{}' --input "$scratch/restart.input"
    shot "$shape" "$lang" game-over 90 '{}' --input "$scratch/fire.input"
    shot "$shape" "$lang" workshop 2 "$some" --input "$scratch/workshop.input"
    shot "$shape" "$lang" erase-question 2 "$some" --input "$scratch/erase.input"
  done
done
