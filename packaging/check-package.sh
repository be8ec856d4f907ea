#!/bin/sh
# The Debian package as a user meets it: packed by CPack from the build, with
# the license, the changelog and the manual page in Debian's places, the
# manual naming every option that --help names, and no error from lintian.
# usage: check-package.sh CPACK BUILD-DIR LINTIAN PROGRAM
set -eu
cpack=$1 build=$2 lintian=$3 program=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" > "$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb=$(echo "$scratch"/*.deb)
fail() {
    echo "$*"
    exit 1
}

mkdir "$scratch/root"
dpkg-deb --extract "$deb" "$scratch/root"
docs=$scratch/root/usr/share/doc/quelmar-basic
manual=$scratch/root/usr/share/man/man1/QuelmarBasic.1.gz
for file in "$docs/copyright" "$docs/changelog.gz" "$manual"; do
    [ -f "$file" ] || fail "not in the package: ${file#"$scratch/root"}"
done
head -n 1 "$docs/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"

# The manual in plain text (roff's "\-" is a hyphen): the version and every
# option of the help.
zcat "$manual" | sed 's/\\-/-/g' > "$scratch/manual"
version=$("$program" --version)
grep -qF "$version" "$scratch/manual" || fail "the manual does not say \"$version\""
options=$("$program" --help | tr ',' ' ' | awk '/^  -/ { for (i = 1; i <= NF && $i ~ /^-/; i++) print $i }')
[ -n "$options" ] || fail "no options in the help"
for option in $options; do
    grep -qF -- "$option" "$scratch/manual" || fail "the manual does not name $option"
done

# Errors fail; every tag is shown.
"$lintian" --fail-on error "$deb"
