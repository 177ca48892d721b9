#!/bin/sh
# One command: builds what it needs, then measures side by side and prints the ratio.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/build.sh" lookwell-app-harness bare-engine sandbox-marketplace
exec python3 "$here/lookwell_bench.py" memory "$@"
