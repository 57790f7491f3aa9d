#!/usr/bin/env bash
# Runs every benchmark and prints one table: each engine figure beside its plain baseline as a ratio, and
# the whole-process figures (600 s of headless autoplay, start-up to the first frame) as times.
#   bench/run-all.sh [BUILD_DIR] [BASELINE_BUILD_DIR]
# BUILD_DIR defaults to build/ (configure it Release or RelWithDebInfo with CANNON_BENCH=ON). With a
# BASELINE_BUILD_DIR (another build of the game, e.g. an older commit's) the whole-process figures are
# also taken for it, in turn with this build's, and their ratio printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
baseline=${2:-}
for b in PhysicsBench VisibilityBench GameFrameBench; do
  [[ -x $build/bench/$b ]] || { echo "run-all.sh: $build/bench/$b is missing; build with CANNON_BENCH=ON" >&2; exit 2; }
done
[[ -x $build/cannon-sim ]] || { echo "run-all.sh: $build/cannon-sim is missing" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "running the physics, visibility and whole-frame benchmarks ..." >&2
"$build/bench/PhysicsBench" --benchmark_min_time=0.3 --benchmark_format=json >"$out/physics.json"
# Visibility: five repetitions of each case, the step's and the plain loop's taken in turn at random so a
# busy spell of the machine falls on both; the median processor time is quoted.
"$build/bench/VisibilityBench" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_format=json >"$out/visibility.json"
# The whole frame on a shared machine: seven repetitions of each level's 600 frames, the median processor
# time quoted and the spread of the middle five beside it (stable when they lie within 10 % of each other).
frames() {  # BUILD OUT
  "$1/bench/GameFrameBench" --benchmark_repetitions=7 --benchmark_format=json >"$2"
}
frames "$build" "$out/frame.json"
if [[ -n $baseline && -x $baseline/bench/GameFrameBench ]]; then
  echo "running the baseline's whole-frame benchmark ..." >&2
  frames "$baseline" "$out/frame-old.json"
fi

# Median wall seconds of a command over five runs (after one warm-up).
wall() {
  python3 - "$@" <<'EOF'
import statistics, subprocess, sys, time
cmd = sys.argv[1:]
subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
runs = []
for _ in range(5):
    t = time.monotonic()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    runs.append(time.monotonic() - t)
print(f"{statistics.median(runs):.4f}")
EOF
}
# Median of the game's "first frame of SCENE shown N ms after launch" over five runs (after one warm-up), in
# seconds, read from the log file LOG the command writes; nothing when the build does not log it or fails.
shown() {  # LOG COMMAND...
  python3 - "$@" <<'EOF'
import re, statistics, subprocess, sys
log, cmd = sys.argv[1], sys.argv[2:]
runs = []
for i in range(6):
    # An older build may not know the flags this takes (--log): no figure then, not a stop.
    if subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit(0)
    try:
        with open(log) as f:
            m = re.search(r"first frame of [A-Za-z0-9]+ shown ([0-9.]+) ms after launch", f.read())
    except OSError:
        m = None
    if m is None:
        sys.exit(0)
    if i > 0:
        runs.append(float(m.group(1)) / 1000.0)
print(f"{statistics.median(runs):.4f}")
EOF
}
process_figures() {
  local dir=$1 tag=$2
  echo "timing $dir ..." >&2
  echo "autoplay600 $(wall "$dir/cannon-sim" --autoplay --seconds 600 --seed 7 --quiet)" >>"$out/$tag.txt"
  echo "startHeadless $(wall "$dir/cannon-sim" --frames 1 --quiet)" >>"$out/$tag.txt"
  if [[ -x $dir/cannon ]] && command -v xvfb-run >/dev/null; then
    # Launch to the first frame drawn (and written out), under a virtual X server started once.
    echo "startDesktop $(xvfb-run -a bash -c "$(declare -f wall); wall '$dir/cannon' --prefs '$out/p.json' --screenshot-at 0 '$out/first.png'")" >>"$out/$tag.txt"
    # Launch, one frame shown in the window, exit: the whole process, comparable between any two builds.
    echo "startDesktopOneFrame $(xvfb-run -a bash -c "$(declare -f wall); wall '$dir/cannon' --prefs '$out/p.json' --bench-frames 1")" >>"$out/$tag.txt"
    # The game's own clock from main() to the first frame presented (builds that log it): as a player
    # starts it (window fitted to the screen, sound on, quitting a tenth of a second in) and as a benchmark.
    printf '0.1 quit\n' >"$out/quit.input"
    shown=$(xvfb-run -a bash -c "$(declare -f shown); shown '$out/play.log' '$dir/cannon' --prefs '$out/p.json' --log '$out/play.log' --input '$out/quit.input'")
    if [[ -n $shown ]]; then echo "startDesktopShownPlaying $shown" >>"$out/$tag.txt"; fi
    shown=$(xvfb-run -a bash -c "$(declare -f shown); shown '$out/bench.log' '$dir/cannon' --prefs '$out/p.json' --log '$out/bench.log' --bench-frames 1")
    if [[ -n $shown ]]; then echo "startDesktopShown $shown" >>"$out/$tag.txt"; fi
  fi
}
# What a first web visit and a warm reload transfer, in headless chromium (with a web build and its
# browser tools: tools/web.sh --build-only, tools/deps.sh).
if [[ -f build-web/cannon.wasm && -d tests/web/node_modules ]] && command -v node >/dev/null; then
  echo "weighing web visits ..." >&2
  node bench/web-budget.mjs --visits-only 2>/dev/null | sed -n 's/^visits //p' >"$out/visits.json" || true
fi

: >"$out/new.txt"
process_figures "$build" new
if [[ -n $baseline ]]; then
  : >"$out/old.txt"
  process_figures "$baseline" old
fi

python3 - "$out" <<'EOF'
import json, os, sys
out = sys.argv[1]
def load(name):
    with open(os.path.join(out, name)) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"}
rows = []
def row(what, value, base=None, note=""):
    rows.append((what, value, base, note))
p = load("physics.json")
for n in (100, 400, 1000):
    e, b = p[f"BM_PhysicsStep/{n}"], p[f"BM_PlainGridBaseline/{n}"]
    row(f"physics step, {n} moving triggers (us)", e["real_time"], b["real_time"],
        f"contacts {e['contacts']:.0f} / {b['contacts']:.0f}" + (", goal <= 1.5" if n == 100 else ""))
def medians(name):
    with open(os.path.join(out, name)) as f:
        return {b["run_name"]: b for b in json.load(f)["benchmarks"] if b.get("aggregate_name") == "median"}
v = medians("visibility.json")
for scrolling in (0, 1):
    for n in (200, 2000, 20000):
        for moving in (0, 1):
            key = f"renderers:{n}/moving:{moving}/scrolling:{scrolling}"
            e, b = v[f"BM_VisibilityStep/{key}"], v[f"BM_PlainFrustumBaseline/{key}"]
            row(f"visibility, {n} renderers, {'1 in 10 moving' if moving else 'still'}"
                f"{', camera scrolling' if scrolling else ''} (us, processor)",
                e["cpu_time"] / 1000.0, b["cpu_time"] / 1000.0, "goal <= 1.5" if scrolling and moving else "")
def repetitions(name):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return {}
    with open(path) as fh:
        runs = {}
        for b in json.load(fh)["benchmarks"]:
            if b.get("run_type") == "iteration":
                runs.setdefault(b["run_name"], []).append(b)
        return runs
f, f_old = repetitions("frame.json"), repetitions("frame-old.json")
def median_and_spread(runs):
    # Processor time: on a machine shared past its cores a frame's wall time mostly measures the wait.
    times = sorted(r["cpu_time"] for r in runs)
    middle = times[1:-1] if len(times) > 4 else times
    return times[len(times) // 2], (middle[-1] - middle[0]) / times[len(times) // 2]
for level in (0, 5, 9):
    key = f"BM_GameFrame/{level}/iterations:600"
    value, spread = median_and_spread(f[key])
    e = f[key][0]
    base = None
    note = f"median of {len(f[key])}, middle within {100 * spread:.0f} %"
    if key in f_old:
        base, old_spread = median_and_spread(f_old[key])
        note += f" (baseline {100 * old_spread:.0f} %)"
    row(f"game frame at level {level}, built-in player (us cpu)", value, base,
        f"{note}; level {e['level']:.0f}, {e['objects']:.0f} objects")
def figures(name):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return {}
    with open(path) as fh:
        return {k: float(v) for k, v in (line.split() for line in fh if line.strip())}
new, old = figures("new.txt"), figures("old.txt")
labels = {"autoplay600": "600 s of headless autoplay (s)", "startHeadless": "headless start to first frame (s)",
          "startDesktop": "desktop launch to first frame written to PNG (s)",
          "startDesktopOneFrame": "desktop launch, one frame shown, exit (s)",
          "startDesktopShown": "desktop launch to first frame shown, benchmark (s)",
          "startDesktopShownPlaying": "desktop launch to first frame shown, playing (s)"}
for k, label in labels.items():
    if k in new:
        row(label, new[k], old.get(k), "baseline = the other build" if k in old else "")
visits_path = os.path.join(out, "visits.json")
if os.path.exists(visits_path) and os.path.getsize(visits_path) > 0:
    with open(visits_path) as fh:
        w = json.load(fh)
    row("web first visit, until the offline cache is full (KB)", w["first"] / 1000, w["title"] / 1000,
        "baseline = reaching the title without the worker; goal <= 1.1")
    row("web reload with the cache warm (KB)", w["reload"] / 1000, None, "goal < 10")
print(f"{'benchmark':<52} {'value':>10} {'baseline':>10} {'ratio':>7}  note")
for what, value, base, note in rows:
    ratio = f"{value / base:7.2f}" if base else " " * 7
    b = f"{base:10.3f}" if base is not None else " " * 10
    print(f"{what:<52} {value:10.3f} {b} {ratio}  {note}")
EOF
