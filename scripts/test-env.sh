#!/usr/bin/env bash
# Runs a command in a throwaway desktop session: own HOME and XDG folders, offscreen Qt,
# a private D-Bus session with an unlocked keyring, and no proxy from the caller.
set -euo pipefail

root=$(mktemp -d /tmp/lookwell-test.XXXXXX)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"

export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY
if [ "$(id -u)" -eq 0 ]; then
    # The web engine's own sandbox refuses to run as root.
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
    exec dbus-run-session -- sh -c \
        'echo -n lookwell | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' \
        sh "$@"
fi
exec "$@"
