#!/usr/bin/env bash
# Clean-build time of everything (tests and benchmarks) and what touching the engine's Component.h
# rebuilds, for this tree and optionally a baseline tree built the same way, in turn:
#   bench/build-time.sh [TREE] [BASELINE_TREE] [JOBS] [RUNS]
# TREE defaults to this checkout, JOBS to 5, RUNS (builds of each tree, alternating) to 1. Each build is
# a fresh Release configure (the default a newcomer gets, plus -DCANNON_BENCH=ON) in a temporary
# folder, with no compiler cache. The steps counted are ninja's compile and link steps.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:-$here}" && pwd)
base=${2:+$(cd "$2" && pwd)}
jobs=${3:-5}
runs=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1

build() {  # SRC DIR: prints "wall cpu" seconds of configure + build
  rm -rf "$2"
  /usr/bin/time -f "%e %U %S" -o "$work/time" sh -c \
    "cmake -S '$1' -B '$2' -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNON_BENCH=ON >'$2.log' 2>&1 &&
     ninja -C '$2' -j $jobs >>'$2.log' 2>&1" || { echo "build-time.sh: $1 failed to build, see $2.log" >&2; exit 1; }
  awk '{printf "%.1f %.1f\n", $1, $2 + $3}' "$work/time"
}

touched() {  # SRC DIR: "rebuilt total" compile+link steps after touching Component.h
  # A dry run stops at CMake's glob check, which would regenerate build.ninja: count from a copy without it.
  awk '/^build (build\.ninja|CMakeFiles\/VerifyGlobs|[^:]*cmake\.verify_globs)/ {skip = 1; next}
       skip && /^  / {next} {skip = 0; print}' "$2/build.ninja" >"$2/count.ninja"
  local total rebuilt
  total=$(grep -c -E 'Building CXX|Linking' "$2.log")
  touch "$1/src/platform/core/Component.h"
  rebuilt=$(ninja -C "$2" -f count.ninja -n | grep -c -E 'Building CXX|Linking' || true)
  echo "$rebuilt $total"
}

declare -A wall cpu
for ((i = 0; i < runs; i++)); do
  for t in tree ${base:+base}; do
    src=$tree; [[ $t == base ]] && src=$base
    read -r w c < <(build "$src" "$work/$t")
    wall[$t]+="$w "; cpu[$t]+="$c "
    echo "$t run $((i + 1)): ${w} s wall, ${c} s CPU" >&2
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf '%-10s %10s %10s %22s\n' tree "wall s" "CPU s" "Component.h rebuilds"
for t in tree ${base:+base}; do
  src=$tree; [[ $t == base ]] && src=$base
  read -r r n < <(touched "$src" "$work/$t")
  printf '%-10s %10s %10s %15s of %s\n' "$t" "$(echo "${wall[$t]}" | median)" "$(echo "${cpu[$t]}" | median)" "$r" "$n"
done
if [[ -n $base ]]; then
  awk -v a="$(echo "${wall[tree]}" | median)" -v b="$(echo "${wall[base]}" | median)" \
    -v c="$(echo "${cpu[tree]}" | median)" -v d="$(echo "${cpu[base]}" | median)" \
    'BEGIN {printf "ratio      %10.2f %10.2f\n", a / b, c / d}'
fi
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
