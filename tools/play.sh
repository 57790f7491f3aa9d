#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/cannon ]; then
  exec build/cannon "$@"
fi
echo "play: the windowed game is not built yet; running the headless game instead" >&2
exec build/cannon-sim "$@"
