#!/usr/bin/env bash
# Takes the pictures of the screens in both languages, docs/screenshots/faces/<size>-<lang>-<screen>.png,
# with build/cannon (or $CANNON_GAME) --screenshot-at under a private Xvfb when no display is set: every
# screen on a 9:20 phone (the shape of 1080x2400, drawn at 360x800 to keep the pictures small; the
# layout is the same at any size of one shape) and the main ones on a 9:16 phone (1080x1920's shape).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/screenshots/faces
game=${CANNON_GAME:-build/cannon}
[ -x "$game" ] || { echo "face-screenshots: build the game first (cmake --build build)" >&2; exit 1; }
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :94 -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:94
  sleep 1
fi
export LIBGL_ALWAYS_SOFTWARE=1

strong='{"ammo": 9, "damage": 9, "health": 9, "time": 9, "coins": 250}'
some='{"ammo": 3, "damage": 4, "health": 2, "time": 5, "coins": 180}'
printf '0.5 tap Ajustes\n' > "$scratch/settings.input"
printf '0.5 tap Jugar\n1 key space down\n' > "$scratch/fire.input"
printf '0.5 tap Jugar\n1 key space down\n5 tap Pausa\n' > "$scratch/pause.input"
printf '0.5 tap Jugar\n1 key space down\n5 tap Pausa\n5.5 tap Reiniciar\n' > "$scratch/restart.input"
printf '0.5 tap Taller\n' > "$scratch/workshop.input"
printf '0.5 tap Taller\n1 tap BorrarTodo\n' > "$scratch/erase.input"

shot() {  # SHAPE LANG NAME SECONDS PREFS-JSON [cannon flags...]
  local shape=$1 lang=$2 name=$3 seconds=$4 prefs=$5
  shift 5
  printf '%s\n' "$prefs" > "$scratch/prefs.json"
  "$game" --prefs "$scratch/prefs.json" --seed 7 --language "$lang" --size "$shape" "$@" \
    --screenshot-at "$seconds" "$out/$shape-$lang-$name.png" >/dev/null
  echo "face-screenshots: $out/$shape-$lang-$name.png"
}

for lang in es en; do
  shape=360x800
  shot "$shape" "$lang" title 2 '{}'
  shot "$shape" "$lang" settings 2 '{}' --input "$scratch/settings.input"
  shot "$shape" "$lang" run 6 '{}' --input "$scratch/fire.input"
  shot "$shape" "$lang" level-up 31.9 "$strong" --input "$scratch/fire.input"
  shot "$shape" "$lang" boss 75 "$strong" --input "$scratch/fire.input"
  shot "$shape" "$lang" past-boss 100 "$strong" --input "$scratch/fire.input"
  shot "$shape" "$lang" pause 6 '{}' --input "$scratch/pause.input"
  shot "$shape" "$lang" restart-question 6.5 '{}' --input "$scratch/restart.input"
  shot "$shape" "$lang" game-over 90 '{}' --input "$scratch/fire.input"
  shot "$shape" "$lang" workshop 2 "$some" --input "$scratch/workshop.input"
  shot "$shape" "$lang" erase-question 2 "$some" --input "$scratch/erase.input"
  shape=360x640
  shot "$shape" "$lang" title 2 '{}'
  shot "$shape" "$lang" level-up 31.9 "$strong" --input "$scratch/fire.input"
  shot "$shape" "$lang" workshop 2 "$some" --input "$scratch/workshop.input"
  shot "$shape" "$lang" game-over 90 '{}' --input "$scratch/fire.input"
done
