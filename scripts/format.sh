#!/bin/sh
# Formats the C++ sources (src/, tests/, bench/, fuzz/) in place with
# clang-format 14 and the style in .clang-format. With --check it changes
# nothing: it lists the files that differ from the style and fails if there
# are any (the ctest "format" runs it so).
set -eu
cd "$(dirname "$0")/.."

# Other versions of clang-format lay out the same style differently.
if [ -z "${CLANG_FORMAT:-}" ]; then
    CLANG_FORMAT=clang-format
    command -v clang-format-14 >/dev/null 2>&1 && CLANG_FORMAT=clang-format-14
fi
if ! version=$("$CLANG_FORMAT" --version 2>/dev/null); then
    echo "$CLANG_FORMAT not found: install Debian's clang-format (sh scripts/install-deps.sh)" >&2
    exit 1
fi
case "$version" in
*"version 14."*) ;;
*)
    echo "needs clang-format 14, $CLANG_FORMAT is: $version (set CLANG_FORMAT to another one)" >&2
    exit 1
    ;;
esac

if ! "$CLANG_FORMAT" --dump-config >/dev/null; then
    echo ".clang-format does not parse" >&2
    exit 1
fi

files=$(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "${1:-}" != "--check" ]; then
    # shellcheck disable=SC2086
    "$CLANG_FORMAT" -i $files
    exit 0
fi

# One run over all files; only when it finds something, one run per file
# to name them.
# shellcheck disable=SC2086
if "$CLANG_FORMAT" --dry-run --Werror $files >/dev/null 2>&1; then
    exit 0
fi
differ=""
for f in $files; do
    "$CLANG_FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1 || differ="$differ $f"
done
echo "Not formatted as .clang-format says; sh scripts/format.sh reformats them:" >&2
for f in $differ; do
    echo "  $f" >&2
done
exit 1
