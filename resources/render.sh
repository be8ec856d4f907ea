#!/bin/sh
# Regenerate the PNG renders from the SVG sources in this directory.
# Needs rsvg-convert (Debian/Ubuntu: apt-get install librsvg2-bin).
set -eu
cd "$(dirname "$0")"

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "render.sh: rsvg-convert not found (install librsvg2-bin)" >&2
    exit 1
}

render() { # render SVG WIDTH HEIGHT OUT
    rsvg-convert -w "$2" -h "$3" "$1" -o "$4"
    echo "  $4 (${2}x${3})"
}

render icon.svg   48  48 icon.png
render icon.svg   96  96 icon@2x.png
render icon.svg  144 144 icon@3x.png

render logo.svg  116  31 logo.png
render logo.svg  232  62 logo@2x.png
render logo.svg  348  93 logo@3x.png

render logo-light.svg 116 31 logo-light.png
render logo-light.svg 232 62 logo-light@2x.png
render logo-light.svg 348 93 logo-light@3x.png

for s in 16 24 32 48 64 128 256; do
    render quelmar-basic.svg "$s" "$s" "quelmar-basic-$s.png"
done
