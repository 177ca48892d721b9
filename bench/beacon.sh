#!/bin/sh
# One command: builds what it needs, then times lookups by the server's clock (the real
# program, keys sent from outside under an X server of our own) on every core, on 4 and on
# 2, against the bare engine. Options go to beacon_bench.py (--reps, --cores, --work).
# Run as root, it measures as root and then as an ordinary user (lookwell-bench, made if
# missing).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# xdotool sends the keys; the benchmark build uses Ninja.
"$here/../scripts/install-deps.sh" xdotool ninja-build
"$here/build.sh" LookwellPro lookwell-app-harness bare-engine sandbox-marketplace
if [ "$(id -u)" -eq 0 ]; then
    id lookwell-bench >/dev/null 2>&1 || useradd --system --create-home lookwell-bench
    python3 "$here/beacon_bench.py" "$@"
    runuser -u lookwell-bench -- python3 "$here/beacon_bench.py" "$@"
else
    python3 "$here/beacon_bench.py" "$@"
fi
