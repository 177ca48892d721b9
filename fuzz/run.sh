#!/usr/bin/env bash
# Builds the fuzz targets and runs each one for a fixed time, then prints one table.
# Usage: fuzz/run.sh [seconds per target, default 60] [target ...]
# Seeds come from fuzz/corpus/<target>/; what the fuzzer learns stays in the build folder.
# A crash leaves its input in build-fuzz/fuzz/artifacts/<target>/ and makes the script fail.
# LOOKWELL_FUZZ_RUNS=N ends a target after N executions when that comes before its time.
# LOOKWELL_FUZZ_TIMEOUT=S: seconds one input may take (default 10); on a machine busy with other
# work the sanitizer's own bookkeeping can take longer than that.
set -euo pipefail

seconds=${1:-60}
shift || true
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LOOKWELL_FUZZ_BUILD_DIR:-$source_dir/build-fuzz}
all_targets=(version_page contact_answer form_encoding site_rewrite complete_url
             favorites_file http_answer minisign release_stamp request_parser)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

if ! command -v clang++ >/dev/null 2>&1; then
    echo "Installing clang ..." >&2
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update >&2
    $sudo_cmd apt-get install -y clang >&2
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" \
        -DLOOKWELL_FUZZ=ON -DLOOKWELL_BUILD_TESTS=OFF >&2
fi
cmake --build "$build_dir" --target lookwell_fuzzers -j2 >&2

bin_dir=$build_dir/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

runs_option=()
[ -z "${LOOKWELL_FUZZ_RUNS:-}" ] || runs_option=(-runs="$LOOKWELL_FUZZ_RUNS")

failed=0
rows=()
for target in "${targets[@]}"; do
    work=$bin_dir/work/$target
    artifacts=$bin_dir/artifacts/$target
    log=$bin_dir/logs/$target.log
    # Inputs that failed an earlier run are seeds now (fuzz/corpus); only new ones count.
    rm -rf "$artifacts"
    mkdir -p "$work" "$artifacts" "$(dirname "$log")"
    echo "Fuzzing $target for ${seconds}s ..." >&2
    status=0
    "$bin_dir/fuzz_$target" -max_total_time="$seconds" -timeout="${LOOKWELL_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${runs_option[@]}" \
        "$work" "$source_dir/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    corpus=$(find "$work" -type f | wc -l)
    crashes=$(find "$artifacts" -type f | wc -l)
    result=clean
    if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        result="FAILED (see $log)"
        failed=1
    fi
    rows+=("$(printf '%-16s %12s %9s %6s %7s %7s %8s  %s' "$target" "${runs:-?}" \
        "${speed:-?}" "${coverage:-?}" "${features:-?}" "$corpus" "$crashes" "$result")")
done

printf '%-16s %12s %9s %6s %7s %7s %8s  %s\n' target executions exec/s cov ft corpus crashes result
for row in "${rows[@]}"; do
    echo "$row"
done
exit $failed
