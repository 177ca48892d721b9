#!/usr/bin/env bash
# Runs a program against the sandbox marketplace on loopback, with settings, web profile and
# cache of its own, and keeps the sandbox up for as long as the program or anything it started
# runs: the sandbox stops when its standard input closes, and every process of the demo holds
# it open (Renewel inherits it from the program and the program it restarts from Renewel).
#
# Usage: scripts/sandbox-demo.sh [SANDBOX_OPTION...] -- PROGRAM [ARGUMENT...]
#   LOOKWELL_BIN_DIR          where sandbox-marketplace is (default: build/bin)
#   LOOKWELL_SANDBOX_PROFILE  the demo's own folder (default: build/sandbox-profile)
set -euo pipefail
cd "$(dirname "$0")/.."

sandbox_options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    sandbox_options+=("$1")
    shift
done
if [ $# -lt 2 ]; then
    sed -n '2,10p' "$0" >&2
    exit 2
fi
shift
bin_dir=${LOOKWELL_BIN_DIR:-$PWD/build/bin}
profile=${LOOKWELL_SANDBOX_PROFILE:-$PWD/build/sandbox-profile}

mkdir -p "$profile/config" "$profile/data" "$profile/cache" "$profile/home"
export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"

# The sandbox's standard input is a named pipe that fd 9 holds open for writing. fd 9 is no
# close-on-exec descriptor, so the program and whatever it starts hold it too; the pipe's name
# is gone at once. It makes a fresh certificate authority in $profile/tls for today's pages over
# HTTPS before it prints its port.
lifeline="$profile/sandbox-lifeline"
rm -f "$lifeline"
mkfifo -m 600 "$lifeline"
exec 9<>"$lifeline"
coproc SANDBOX {
    exec "$bin_dir/sandbox-marketplace" --port 0 --log "$profile/requests.jsonl" \
        --tls-dir "$profile/tls" ${sandbox_options[@]+"${sandbox_options[@]}"} <"$lifeline" 9>&-
}
sandbox_pid=$SANDBOX_PID
trap 'kill "$sandbox_pid" 2>/dev/null || true' EXIT
read -r port <&"${SANDBOX[0]}" || { echo "The sandbox marketplace did not start." >&2; exit 1; }
rm -f "$lifeline"
echo "Sandbox marketplace on 127.0.0.1:$port (request log: $profile/requests.jsonl)"

# The web engine trusts that authority through the NSS store of its HOME: the demo's own HOME,
# remade for every run so only this run's authority is in it.
nssdb="$profile/home/.pki/nssdb"
rm -rf "$nssdb"
mkdir -p "$nssdb"
certutil -N -d "sql:$nssdb" --empty-password
certutil -A -d "sql:$nssdb" -t "C,," -n lookwell-sandbox -i "$profile/tls/ca.pem"

# The program's own HTTPS requests (the mail window's) trust it through this file.
export LOOKWELL_EXTRA_CA_CERTS="$profile/tls/ca.pem"
# The web engine takes http:// addresses to http_proxy and https:// ones to https_proxy.
export http_proxy="http://127.0.0.1:$port" HTTP_PROXY="http://127.0.0.1:$port"
export https_proxy="http://127.0.0.1:$port" HTTPS_PROXY="http://127.0.0.1:$port"
unset no_proxy NO_PROXY
# The X server's key file is found through HOME unless named.
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    export XAUTHORITY="$HOME/.Xauthority"
fi

status=0
HOME="$profile/home" "$@" || status=$?
# The program may have handed over to Renewel, which starts it again: the sandbox ends once the
# last of them has.
exec 9>&-
sleep 0.5
if kill -0 "$sandbox_pid" 2>/dev/null; then
    echo "The sandbox marketplace stays up until the programs of the demo end (Ctrl+C ends it now)."
fi
wait "$sandbox_pid" 2>/dev/null || true
trap - EXIT
exit "$status"
