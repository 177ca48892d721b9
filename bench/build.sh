#!/bin/sh
# Builds the named targets in the benchmark build folder: bench/build.sh TARGET...
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLOOKWELL_BENCH=ON -DLOOKWELL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "$@"
