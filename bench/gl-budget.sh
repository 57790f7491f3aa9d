#!/usr/bin/env bash
# The software-GL frame budget: the autoplay benchmark against glxgears at the same size, taken in turn
# in one run so both see the same machine. Prints each round's pair and the median ratio.
#   bench/gl-budget.sh [GAME...]      (ROUNDS=3 SIZE=1080x1920 FRAMES=1500 by default)
# Several games (a before and an after) are each measured in every round against the same glxgears run.
set -euo pipefail
cd "$(dirname "$0")/.."
games=("$@")
[ ${#games[@]} -gt 0 ] || games=(build/cannon)
rounds=${ROUNDS:-3}
size=${SIZE:-1080x1920}
frames=${FRAMES:-1500}
for game in "${games[@]}"; do
  [ -x "$game" ] || { echo "gl-budget: no game at $game (build it first)" >&2; exit 1; }
done
if ! command -v glxgears >/dev/null; then
  # glxgears is only the yardstick here, so it is installed by this script and nowhere else.
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y mesa-utils >/dev/null; else sudo apt-get install -y mesa-utils >/dev/null; fi
fi
. tools/private-display.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; stop_private_display' EXIT
start_private_display "$size"
export vblank_mode=0

gears() {  # fps of the last full 5-second report in 16 s
  timeout 16 glxgears -geometry "$size" 2>/dev/null | awk '/FPS/ {fps = $(NF-1)} END {print fps}' || true
}
cannon() {  # GAME
  "$1" --prefs "$scratch/bench.json" --no-sound --autoplay --seed 7 --bench-frames "$frames" --size "$size" |
    sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p'
}

declare -A ratios
for ((i = 1; i <= rounds; ++i)); do
  g=$(gears)
  for game in "${games[@]}"; do
    c=$(cannon "$game")
    r=$(awk -v c="$c" -v g="$g" 'BEGIN {printf "%.3f", c / g}')
    ratios[$game]+="$r "
    echo "gl-budget: round $i: $game $c fps, glxgears $g fps, ratio $r"
  done
done
for game in "${games[@]}"; do
  median=$(printf '%s\n' ${ratios[$game]} | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  echo "gl-budget: $game median ratio $median at $size"
done
