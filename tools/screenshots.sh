#!/usr/bin/env bash
# Takes one screenshot of every screen under Xvfb, for checking the layouts by eye, plus the
# states a scene shows only after some play: a locked motion in the viewer (the character unlit)
# and the level-up window with the 3D character performing the newly unlocked motion.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, /tmp/choseong-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-/tmp/choseong-shots}
mkdir -p "$out"
for scene in Start Main Stage Game Motion Ending Enchant Creator; do
    data=$(mktemp -d)
    # The start-up scene moves on to the menu after half a second.
    frames=90
    [ "$scene" = Start ] && frames=15
    xvfb-run -a "$build/app/choseong-quiz" --scene "$scene" --frames "$frames" \
        --screenshot "$out/$scene.png" --data-dir "$data" >/dev/null 2>&1 || echo "failed: $scene" >&2
    rm -rf "$data"
    echo "$out/$scene.png"
done

# shot NAME SCENE SAVE-JSON SCRIPT: runs SCRIPT (its screenshot goes to OUT_DIR/NAME.png) on a
# save record that starts as SAVE-JSON.
shot() {
    local name=$1 scene=$2 record=$3 commands=$4
    local data script
    data=$(mktemp -d)
    script="$data/script.txt"
    printf '\xef\xbb\xbf%s' "$record" > "$data/mySave.dat"
    printf '%s\nscreenshot %s\n' "$commands" "$out/$name.png" > "$script"
    xvfb-run -a "$build/app/choseong-quiz" --scene "$scene" --data-dir "$data" \
        --script "$script" >/dev/null 2>&1 || echo "failed: $name" >&2
    rm -rf "$data"
    echo "$out/$name.png"
}

# Level 1 pages to motion 2, which is locked.
shot MotionLocked Motion '{"level":1,"motion":1}' $'frames 2\ntap-path Canvas/MotionWindow/ButtonNext\nframes 5'
# A nearly full bar, and the first question of stage 1 (a word puzzle: its answer is read from the
# table) answered right, one syllable tile at a time.
export LC_ALL=C.UTF-8  # so that ${#answer} counts syllables, not bytes
answer=$(sed -n 3p resources/Data/quizdata_onset.csv | cut -d, -f4)
taps=""
for ((i = 0; i < ${#answer}; i++)); do taps+="tap ${answer:i:1}"$'\n'; done
shot LevelUp Game '{"exp":95.0}' $'frames 5\n'"$taps"$'wait 1.8\nexpect-text 레벨 업!\nwait 0.6'
