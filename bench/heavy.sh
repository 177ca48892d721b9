#!/bin/sh
# One command: builds what it needs, then measures heavy pages side by side, offscreen and
# on an X display, and prints the ratios. Options go to lookwell_bench.py (--reps, --before,
# --script-work). Run as root, it measures as root and then as an ordinary user
# (lookwell-bench, made if missing): the engine lowers the priority of hidden renderers only
# where it may raise it again, so the two differ.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/build.sh" lookwell-app-harness bare-engine sandbox-marketplace
users="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
    id lookwell-bench >/dev/null 2>&1 || useradd --system --create-home lookwell-bench
    users="$users lookwell-bench"
fi
for user in $users; do
    for platform in offscreen xvfb; do
        if [ "$user" = "$(id -un)" ]; then
            python3 "$here/lookwell_bench.py" heavy --platform "$platform" "$@"
        else
            runuser -u "$user" -- python3 "$here/lookwell_bench.py" heavy --platform "$platform" "$@"
        fi
    done
done
