#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

packages=(
    # build
    build-essential cmake pkgconf clang-format
    qt6-base-dev qt6-webengine-dev qt6-charts-dev qtkeychain-qt6-dev libsodium-dev
    # run
    libqt6webenginewidgets6 libqt6webenginecore6-bin libqt6printsupport6 libqt6keychain1
    libqt6sql6-sqlite libqt6charts6
    libsecret-1-0 gnome-keyring dbus-user-session libsodium23
    fonts-dejavu-core
    # tests and demo (openssl makes the sandbox's certificates, certutil trusts them in the
    # sandbox profile's own certificate store)
    xvfb xauth dbus-x11 minisign curl poppler-utils openssl libnss3-tools
    # another program holding the member history, as the history tests need one
    sqlite3
    # the desktop entry and metainfo are checked as the desktop's tools read them
    desktop-file-utils appstream
)
# A caller that needs more (packaging, say) names its packages as arguments.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
