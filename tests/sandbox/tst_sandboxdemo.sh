#!/usr/bin/env bash
# The sandbox demo across an update: the program hands over to a detached updater and ends, the
# updater starts the program again and ends. The sandbox must still answer the program started
# again, and end when that one ends.
# Usage: tst_sandboxdemo.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1
bin_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/answers"

# Each start asks the sandbox for the version page through the proxy it was given and notes the
# answer's status (000: no answer).
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
set -u
work=$(dirname "$0")
ask() {
    curl -s -o /dev/null -w '%{http_code}' --max-time 10 --proxy "$http_proxy" \
        http://www.tessaly.example/LookwellProVersion.html >"$work/answers/$1" || true
}
case "${1:-program}" in
program)
    ask program
    # As Auto-update now: the updater in a session of its own, and the program ends at once.
    setsid "$0" updater </dev/null >/dev/null 2>&1 &
    ;;
updater)
    sleep 1
    setsid "$0" restarted </dev/null >/dev/null 2>&1 &
    ;;
restarted)
    sleep 1
    ask restarted
    sleep 1
    ask "restarted, later"
    touch "$work/answers/ended"
    ;;
esac
PROGRAM
chmod +x "$work/program"

fail() {
    echo "FAIL: $*" >&2
    cat "$work/demo.out" >&2 || true
    exit 1
}

LOOKWELL_BIN_DIR=$bin_dir LOOKWELL_SANDBOX_PROFILE=$work/profile \
    "$source_dir/scripts/sandbox-demo.sh" -- "$work/program" >"$work/demo.out" 2>&1 ||
    fail "the demo ended with $?"

[ "$(cat "$work/answers/program")" = 200 ] || fail "the program had no answer"
[ -f "$work/answers/ended" ] || fail "the demo ended before the program started again did"
for start in restarted "restarted, later"; do
    [ "$(cat "$work/answers/$start")" = 200 ] ||
        fail "the program started again had no answer ($start: $(cat "$work/answers/$start"))"
done
port=$(sed -n 's/^Sandbox marketplace on 127\.0\.0\.1:\([0-9]*\) .*/\1/p' "$work/demo.out")
[ -n "$port" ] || fail "the demo did not name the sandbox's port"
if curl -s -o /dev/null --max-time 5 "http://127.0.0.1:$port/"; then
    fail "the sandbox still answers after the last program ended"
fi
echo "PASS: the sandbox served the program started again and ended with it"
