#!/usr/bin/env bash
# Builds the web version into build-web/ (a static folder any web host can serve) and serves it on
# http://127.0.0.1:8080/. Options: --build-only (no server), --host H (e.g. 0.0.0.0 so a phone on the
# same network can open it), --port P. CANNON_WERROR=ON makes warnings errors, as in tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

tools/deps.sh
# Debian's emscripten finds its node modules (acorn) here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_WERROR="${CANNON_WERROR:-OFF}" \
  -DCANNON_WEB_SITE_DIR="$PWD/build-web" >/dev/null
cmake --build build-wasm -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

if [ "$serve" -eq 1 ]; then
  exec python3 tools/webserve.py --host "$host" --port "$port" build-web
fi
