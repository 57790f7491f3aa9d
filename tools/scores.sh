#!/usr/bin/env bash
# Builds cannon-scores, the leaderboard service, and serves it on http://127.0.0.1:8090/ with a SQLite
# file under your data folder ($XDG_DATA_HOME/cannon-run/scores.sqlite, ~/.local/share/... when unset).
# Extra arguments go to the service (they come after the defaults, so they win):
#   tools/scores.sh --port 9000
#   tools/scores.sh --db postgresql://scores@127.0.0.1:5432/scores
# Ctrl-C stops it once the replays it is playing are done.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target cannon-scores
data="${XDG_DATA_HOME:-$HOME/.local/share}"
case "$data" in /*) ;; *) data="$HOME/.local/share" ;; esac
mkdir -p "$data/cannon-run"
echo "scores: serving http://127.0.0.1:8090/ from $data/cannon-run/scores.sqlite (Ctrl-C stops it)" >&2
exec build/cannon-scores --host 127.0.0.1 --port 8090 --db "$data/cannon-run/scores.sqlite" "$@"
