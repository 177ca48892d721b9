#!/usr/bin/env bash
# Builds the programs into build-pkg/ (Release, no tests) and makes the Debian package there.
# Extra arguments go to cmake's configure step, e.g. -DRENEWEL_MINISIGN_PUBLIC_KEY=<key line>.
set -euo pipefail
cd "$(dirname "$0")/.."

# The package's dependency scan needs dpkg-shlibdeps and file.
scripts/install-deps.sh dpkg-dev file

cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DLOOKWELL_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build build-pkg -j2 --target LookwellPro Renewel
rm -f build-pkg/lookwellpro_*.deb
(cd build-pkg && cpack -G DEB)

# Checked when the tools are at hand; neither is needed to build.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net build-pkg/packaging/example.tessaly.LookwellPro.metainfo.xml
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate packaging/example.tessaly.LookwellPro.desktop
fi
ls build-pkg/lookwellpro_*.deb
