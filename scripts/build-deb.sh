#!/bin/sh
# Installs what is missing, builds a release and packs it as a Debian package:
# build/deb/quelmar-basic_<version>_<arch>.deb.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# dpkg-shlibdeps works out the package's library dependencies.
if ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends dpkg-dev
fi
cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_BUILD_TESTS=OFF
cmake --build build/deb
cd build/deb
cpack
