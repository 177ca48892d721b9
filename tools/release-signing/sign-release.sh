#!/usr/bin/env bash
# Signs the eight files of an update with minisign, writing FILE.minisig beside each. Each
# signature's trusted comment names its file and the release, exactly "file:NAME version:X.Y.Z",
# so that the updater takes no signature for another file and no release older than the
# installed one. The updater accepts that form only, so the version is checked here the same way.
# Releases signed so install with every updater. With --with-size the comment also names the file's size, "... size:BYTES", and the updater
# fetches no more of the file than that; updaters built before they knew the field refuse it.
# Prints the public key line that the program and updater must be built with
# (cmake -DRENEWEL_MINISIGN_PUBLIC_KEY=...).
#
# Usage: tools/release-signing/sign-release.sh [--with-size] RELEASE_DIR SECRET_KEY PUBLIC_KEY VERSION
set -euo pipefail

with_size=no
if [ "${1:-}" = --with-size ]; then
    with_size=yes
    shift
fi
if [ $# -ne 4 ]; then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
release_dir=$1
secret_key=$2
public_key=$3
version=$4

number='(0|[1-9][0-9]{0,8})'
if ! [[ "$version" =~ ^$number\.$number\.$number$ ]]; then
    echo "the release version must be three numbers with dots and no leading zeros," \
         "such as 1.0.2: '$version'" >&2
    exit 2
fi
command -v minisign >/dev/null || { echo "minisign is not installed" >&2; exit 1; }
[ -d "$release_dir" ] || { echo "no such folder: $release_dir" >&2; exit 1; }
[ -f "$secret_key" ] || { echo "no such secret key: $secret_key" >&2; exit 1; }
[ -f "$public_key" ] || { echo "no such public key: $public_key" >&2; exit 1; }

# The main program is LookwellPro (or LookwellPro.exe on Windows).
program=
for name in LookwellPro LookwellPro.exe; do
    [ -f "$release_dir/$name" ] && program=$name
done
files=(OpeningScreen.htm Graphic1.gif Graphic2.gif Graphic3.gif Graphic4.gif Graphic5.gif
       Graphic6.gif $program)
missing=()
for name in "${files[@]}"; do
    [ -f "$release_dir/$name" ] || missing+=("$name")
done
[ -n "$program" ] || missing+=(LookwellPro)
if [ ${#missing[@]} -gt 0 ]; then
    echo "an update has eight files; missing in $release_dir: ${missing[*]}" >&2
    exit 1
fi

# A download's length is read as a 32-bit number.
comments=()
for name in "${files[@]}"; do
    comment="file:$name version:$version"
    if [ "$with_size" = yes ]; then
        size=$(wc -c <"$release_dir/$name")
        if [ "$size" -lt 1 ] || [ "$size" -gt 2147483647 ]; then
            echo "$name has $size bytes; an update file has from 1 to 2147483647" >&2
            exit 1
        fi
        comment+=" size:$size"
    fi
    comments+=("$comment")
done

for i in "${!files[@]}"; do
    name=${files[$i]}
    file="$release_dir/$name"
    minisign -S -s "$secret_key" -m "$file" -t "${comments[$i]}" \
        -c "signature of $name, release $version"
    # The check the updater makes, with the key it will carry.
    minisign -V -q -p "$public_key" -m "$file"
done

echo "Signed ${#files[@]} files of release $version."
echo "Public key for the program and updater build:"
tail -n 1 "$public_key"
