#!/usr/bin/env bash
# Checks the tracked files against the house style: C++ against .clang-format (clang-format 14, the one
# tools/deps.sh installs), every other text file against .editorconfig's basics (a final newline, no
# trailing blanks, no tabs). Recorded runs and fuzzer seeds are data and stay as they are.
# To fix the C++: git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 40 clang-format-14 --dry-run -Werror
data=(':!fuzz/corpus/' ':!tests/e2e/recorded/' ':!*.png' ':!*.gif')
if git grep -I -n -E $'[ \t]+$|\t' -- "${data[@]}"; then
  echo "format-check: the lines above end in blanks or hold a tab" >&2
  exit 1
fi
git ls-files -z -- "${data[@]}" | python3 -c '
import os, sys
bad = [f for f in sys.stdin.read().split("\0") if os.path.isfile(f) and open(f, "rb").read()[-1:] not in (b"", b"\n")]
for f in bad:
    print("format-check: %s does not end in a newline" % f, file=sys.stderr)
sys.exit(1 if bad else 0)'
