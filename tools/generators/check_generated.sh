#!/bin/sh
# Runs every generator into a temporary folder and compares what it writes, byte for byte, with
# the committed files; names each file that is out of step. Part of make test.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
gen="$root/tools/generators"
# The first Python that has fontTools (Debian's python3-fonttools), which the picture outliner needs.
py=${PYTHON:-}
if [ -z "$py" ]; then
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c 'import fontTools' 2>/dev/null; then py=$candidate; break; fi
    done
fi
if [ -z "$py" ]; then
    echo "no python3 with fontTools (python3-fonttools; scripts/install-deps installs it)"
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/Scenes" "$tmp/Models" "$tmp/Character" "$tmp/QuizData"
"$py" "$gen/gen_game_scene.py" "$tmp/Scenes"
"$py" "$gen/gen_daily_scene.py" "$tmp/Scenes"
"$py" "$gen/gen_character_model.py" "$tmp/Models"
"$py" "$gen/gen_character_images.py" "$tmp/Character" > /dev/null
"$py" "$gen/gen_outlined_pictures.py" "$tmp/QuizData"

status=0
compare() {  # GENERATED COMMITTED
    if ! cmp -s "$1" "$2"; then
        echo "out of step with its generator: ${2#"$root"/}"
        status=1
    fi
}
compare "$tmp/Scenes/Game.json" "$root/resources/Scenes/Game.json"
compare "$tmp/Scenes/Daily.json" "$root/resources/Scenes/Daily.json"
compare "$tmp/Models/character.json" "$root/resources/Models/character.json"
for f in "$tmp"/Character/*.svg; do
    compare "$f" "$root/resources/Images/Character/$(basename "$f")"
done
for f in "$root"/resources/Images/Character/*.svg; do
    if [ ! -e "$tmp/Character/$(basename "$f")" ]; then
        echo "no generator writes it: ${f#"$root"/}"
        status=1
    fi
done
for f in "$tmp"/QuizData/*.svg; do
    compare "$f" "$root/resources/Images/QuizData/$(basename "$f")"
done
# The window's rasteriser draws no <text>: writing in a shipped picture must be outlines.
for f in $(grep -rl --include='*.svg' '<text' "$root/resources"); do
    echo "keeps a <text> the window cannot draw (put it in tools/generators/pictures_with_text/): ${f#"$root"/}"
    status=1
done
if [ "$status" -eq 0 ]; then echo "every generated file is in step with its generator"; fi
exit "$status"
