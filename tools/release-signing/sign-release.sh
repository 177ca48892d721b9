#!/usr/bin/env bash
# Signs the files of a release folder with minisign, writing FILE.minisig beside each, so that
# the updater accepts the new main program. Prints the public key line that the updater must be
# built with (cmake -DRENEWEL_MINISIGN_PUBLIC_KEY=...).
#
# Usage: tools/release-signing/sign-release.sh RELEASE_DIR SECRET_KEY PUBLIC_KEY [VERSION]
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    sed -n '2,7p' "$0" >&2
    exit 2
fi
release_dir=$1
secret_key=$2
public_key=$3
version=${4:-}

command -v minisign >/dev/null || { echo "minisign is not installed" >&2; exit 1; }
[ -d "$release_dir" ] || { echo "no such folder: $release_dir" >&2; exit 1; }
[ -f "$secret_key" ] || { echo "no such secret key: $secret_key" >&2; exit 1; }
[ -f "$public_key" ] || { echo "no such public key: $public_key" >&2; exit 1; }

files=(OpeningScreen.htm Graphic1.gif Graphic2.gif Graphic3.gif Graphic4.gif Graphic5.gif
       Graphic6.gif LookwellPro LookwellPro.exe)
signed=0
for name in "${files[@]}"; do
    file="$release_dir/$name"
    [ -f "$file" ] || continue
    comment="file:$name"
    [ -n "$version" ] && comment="$comment version:$version"
    minisign -S -s "$secret_key" -m "$file" -t "$comment" -c "signature of $name"
    # The check the updater makes, with the key it will carry.
    minisign -V -q -p "$public_key" -m "$file"
    signed=$((signed + 1))
done

if [ "$signed" -eq 0 ]; then
    echo "no release files found in $release_dir" >&2
    exit 1
fi
if [ ! -f "$release_dir/LookwellPro" ] && [ ! -f "$release_dir/LookwellPro.exe" ]; then
    echo "warning: no main program in $release_dir; the updater only installs a signed one" >&2
fi
echo "Public key for the updater build:"
tail -n 1 "$public_key"
