#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the desktop game and the web build need, and the
# browser tests' npm packages. `tools/deps.sh play` installs only what building and playing the desktop
# game needs (tools/play.sh).
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

# Building and playing the desktop game.
packages=(
  cmake ninja-build g++ pkg-config
  libglm-dev nlohmann-json3-dev libsdl2-dev libgles-dev libegl-dev libstb-dev zlib1g-dev fonts-dejavu-core libopenal-dev
)
everything=1
case "${1:-}" in
  play) everything=0 ;;
  "") ;;
  *) echo "deps: unknown argument '$1' (none for everything, or 'play')" >&2; exit 2 ;;
esac
if [ "$everything" -eq 1 ]; then
  # The tests, benchmarks, checks, fuzzers, web build, leaderboard service, and a compiler cache.
  packages+=(
    clang-14 libclang-rt-14-dev clang-format-14 ccache
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth appstream desktop-file-utils
    emscripten node-acorn chromium brotli python3
    libcpp-httplib-dev libsqlite3-dev libpqxx-dev libutf8proc-dev libssl-dev postgresql
  )
  # Node and npm may come from elsewhere than Debian (a newer node); only a missing one is installed.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The browser tests' npm packages, exactly as the lockfile pins them; no browser is downloaded.
npm_packages() {
  local tests_dir
  tests_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -f "$tests_dir/node_modules/.package-lock.json" ] ||
     [ "$tests_dir/package-lock.json" -nt "$tests_dir/node_modules/.package-lock.json" ]; then
    echo "deps: installing the browser tests' npm packages"
    (cd "$tests_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  [ "$everything" -eq 0 ] || npm_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "deps: missing packages (${missing[*]}) and no root or sudo to install them" >&2
  exit 1
fi

echo "deps: installing ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ "$everything" -eq 0 ] || npm_packages
