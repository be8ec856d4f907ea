#!/bin/sh
# Installs what is missing, builds a release and starts the program.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_BUILD_TESTS=OFF
cmake --build build/release
exec build/release/src/QuelmarBasic
