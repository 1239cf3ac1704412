#!/bin/sh
# The house style (.clang-format) over every C and C++ file of the tree; names each file that
# differs and the command that fixes it. Part of make test. clang-format 14 is the one the style
# was settled with; other versions break some lines differently.
set -eu
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "clang-format not found: scripts/install-deps installs it"
    exit 1
fi
status=0
for f in $(git ls-files '*.cpp' '*.h' '*.c'); do
    [ -f "$f" ] || continue
    if ! "$format" --dry-run --Werror "$f" > /dev/null 2>&1; then
        echo "not in the house style: $f (clang-format -i $f)"
        status=1
    fi
done
if [ "$status" -eq 0 ]; then echo "every C and C++ file is in the house style"; fi
exit "$status"
