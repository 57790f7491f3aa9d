#!/usr/bin/env bash
# Builds the desktop game (Release, in build/) and starts it; extra arguments go to the game. Installs
# only what that needs (tools/deps.sh play): no tests, browser or web tool chain.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target cannon
exec build/cannon "$@"
