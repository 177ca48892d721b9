#!/usr/bin/env bash
# Configures and builds into build/ (Release), or with --preset asan into build-asan/; other
# arguments go to cmake's configure step. What cmake and the compiler say goes to build.log in
# that folder, and the terminal gets one line of progress and, when the build fails, the part
# of the log that tells why. --verbose, LOOKWELL_VERBOSE=1 or CI show all of it as well.
# Builds use the machine's cores, as many as its memory holds (CMAKE_BUILD_PARALLEL_LEVEL
# chooses otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

verbose=no
if [ "${LOOKWELL_VERBOSE:-0}" != 0 ] || [ -n "${CI:-}" ]; then
    verbose=yes
fi
preset=
configure_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --verbose) verbose=yes ;;
        --preset) preset=${2:?--preset needs a name}; shift ;;
        *) configure_args+=("$1") ;;
    esac
    shift
done
if [ -z "$preset" ]; then
    dir=build
    configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=Release)
else
    dir=build-$preset
    configure=(cmake --preset "$preset")
fi
log=$dir/build.log

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-}
if [ -z "$jobs" ]; then
    jobs=$(nproc 2>/dev/null || echo 2)
    # A compiler on the web engine's headers takes up to about 1 GiB.
    available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
    if [ -n "$available_kib" ]; then
        by_memory=$((available_kib / (1024 * 1024)))
        jobs=$((jobs < by_memory ? jobs : by_memory))
        jobs=$((jobs > 1 ? jobs : 1))
    fi
fi

# A checkout copied or moved elsewhere brings a cache that names the old folder, which cmake
# refuses: that build folder is configured afresh.
cache=$dir/CMakeCache.txt
if [ -f "$cache" ]; then
    configured_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    if [ "$(cd "$configured_for" 2>/dev/null && pwd -P)" != "$(pwd -P)" ]; then
        echo "$dir/ was configured for $configured_for; configuring it afresh here."
        rm -rf "$cache" "$dir/CMakeFiles"
    fi
fi

mkdir -p "$dir"
: >"$log"
on_terminal=no
if [ -t 1 ]; then
    on_terminal=yes
fi

# Shows a line of progress for cmake's "[ 42%]" lines; everything goes to the log.
progress() {
    local what=$1 line shown=
    if [ "$verbose" = yes ]; then
        tee -a "$log"
        return
    fi
    if [ "$on_terminal" = no ]; then
        echo "$what… (log: $log)"
    fi
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [ "$on_terminal" = yes ] && [[ $line =~ ^\[\ *([0-9]+)%\] ]] &&
            [ "${BASH_REMATCH[1]}" != "$shown" ]; then
            shown=${BASH_REMATCH[1]}
            printf '\r\033[K%s… %s%% (log: %s)' "$what" "$shown" "$log"
        fi
    done
    if [ "$on_terminal" = yes ]; then
        printf '\r\033[K'
    fi
}

# The first error and what follows it, or else the log's last lines.
tell_failure() {
    local first
    if [ "$verbose" = yes ]; then
        echo "$1 failed; all it said is also in $log." >&2
        return
    fi
    echo "$1 failed. From its log ($log):" >&2
    first=$(grep -n -m 1 -E 'error:|CMake Error|Error [0-9]+|\*\*\*' "$log" | cut -d: -f1 || true)
    if [ -n "$first" ]; then
        tail -n "+$((first > 3 ? first - 3 : 1))" "$log" | head -n 40 >&2
    else
        tail -n 40 "$log" >&2
    fi
}

run_step() {
    local what=$1 status
    shift
    set +e +o pipefail
    "$@" 2>&1 | progress "$what"
    status=${PIPESTATUS[0]}
    set -e -o pipefail
    if [ "$status" -ne 0 ]; then
        tell_failure "$what"
        exit "$status"
    fi
}

run_step "Configuring $dir/" "${configure[@]}" ${configure_args[@]+"${configure_args[@]}"}
run_step "Building Lookwell Pro in $dir/ ($jobs jobs)" cmake --build "$dir" -j "$jobs"
if [ "$verbose" = no ]; then
    echo "Built Lookwell Pro in $dir/ (log: $log)."
fi
