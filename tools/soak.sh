#!/usr/bin/env bash
# A long autoplay soak, not part of the tests: hours of game time with the live objects and the resident
# memory sampled as runs follow runs; both should stay flat. Prints one line per sample and a summary.
#   tools/soak.sh               # 4 game hours, a sample every 10 game minutes
#   tools/soak.sh 8 15          # 8 game hours, a sample every 15 minutes
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF -DCANNON_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target SoakRun
build/bench/SoakRun --hours "${1:-4}" --sample-minutes "${2:-10}"
