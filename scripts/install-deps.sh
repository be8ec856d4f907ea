#!/bin/sh
# Installs what building, running and testing need, from Debian's packages.
set -eu
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev fonts-dejavu-core desktop-file-utils appstream clang-format xvfb openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng shared-mime-info libxml2-utils poppler-utils lintian dpkg-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
fi
