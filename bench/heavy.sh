#!/bin/sh
# One command: builds what it needs, then measures heavy pages side by side, offscreen and
# on an X display, and prints the ratios. Options go to lookwell_bench.py (--reps, --before).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/build.sh" lookwell-app-harness bare-engine sandbox-marketplace
python3 "$here/lookwell_bench.py" heavy --platform offscreen "$@"
exec python3 "$here/lookwell_bench.py" heavy --platform xvfb "$@"
