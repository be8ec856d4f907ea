#!/bin/sh
# The MIME type definition: well-formed XML that update-mime-database takes
# without a complaint, giving the type for *.quelmar as a kind of JSON; and the
# desktop entry that opens it.
# usage: check-mime-type.sh XMLLINT UPDATE-MIME-DATABASE MIME.XML DESKTOP-ENTRY
set -eu
xmllint=$1 update=$2 definition=$3 entry=$4
type=application/x-quelmar-estimate
"$xmllint" --noout "$definition"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
database=$root/mime
mkdir -p "$database/packages"
cp "$definition" "$database/packages/"
# A database where the desktop looks for one, so that nothing but a complaint
# about the definition is printed.
XDG_DATA_HOME=$root XDG_DATA_DIRS=$root "$update" "$database" 2> "$root/complaints"
if [ -s "$root/complaints" ]; then
    cat "$root/complaints"
    exit 1
fi
fail() {
    echo "$1"
    exit 1
}
test -f "$database/$type.xml" || fail "no type $type in the database"
grep -qx "50:$type:\*\.quelmar" "$database/globs2" || fail "no glob *.quelmar for $type"
grep -qx "$type application/json" "$database/subclasses" || fail "$type is no kind of application/json"
grep -q "<comment>Quelmar Basic estimate</comment>" "$database/$type.xml" || fail "no comment for $type"
grep -qx "MimeType=$type;" "$entry" || fail "the desktop entry does not name $type"
grep -qx "Exec=QuelmarBasic %f" "$entry" || fail "the desktop entry does not take a file"
echo "$type: *.quelmar, a kind of application/json, opened by $(basename "$entry")"
