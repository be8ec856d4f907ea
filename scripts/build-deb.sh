#!/bin/sh
# Installs what is missing, builds a release and packs it as a Debian package:
# build/deb/quelmar-basic_<version>_<arch>.deb, which lintian then checks (an
# error fails the script).
set -eu
cd "$(dirname "$0")/.."
# Among them dpkg-dev, whose dpkg-shlibdeps works out the package's library
# dependencies, and lintian.
scripts/install-deps.sh
cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_BUILD_TESTS=OFF
cmake --build build/deb
cd build/deb
cpack
lintian --fail-on error quelmar-basic_*.deb
