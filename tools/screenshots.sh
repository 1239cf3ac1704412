#!/usr/bin/env bash
# Takes one screenshot of every screen under Xvfb, for checking the layouts by eye, plus the
# states a scene shows only after some play: a locked motion in the viewer (the character unlit),
# the level-up window with the 3D character performing the newly unlocked motion, a question of
# each kind (the choice kinds with a picture), a disabled hint button, a revealed hint, the
# advertisement overlays, the menu's windows, the share notice, a narrow and a tall window, and
# 오늘의 초성 from a puzzle to its result.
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

# shot NAME SCENE SAVE-JSON SCRIPT [OPTION...]: runs SCRIPT (its screenshot goes to
# OUT_DIR/NAME.png) on a save record that starts as SAVE-JSON, with the game's OPTIONs.
shot() {
    local name=$1 scene=$2 record=$3 commands=$4
    shift 4
    local data script
    data=$(mktemp -d)
    script="$data/script.txt"
    printf '\xef\xbb\xbf%s' "$record" > "$data/mySave.dat"
    printf '%s\nscreenshot %s\n' "$commands" "$out/$name.png" > "$script"
    xvfb-run -a -s "-screen 0 1600x1600x24" "$build/app/choseong-quiz" --scene "$scene" \
        --data-dir "$data" --script "$script" --seed 3 "$@" >/dev/null 2>&1 || echo "failed: $name" >&2
    rm -rf "$data"
    echo "$out/$name.png"
}

# Level 1 pages to motion 2, which is locked.
shot MotionLocked Motion '{"level":1,"motion":1}' $'frames 2\ntap-path Canvas/MotionWindow/ButtonNext\nframes 15'
# A nearly full bar, and the first question of stage 1 (a word puzzle: its answer is read from the
# table) answered right, one syllable tile at a time.
export LC_ALL=C.UTF-8  # so that ${#answer} counts syllables, not bytes
answer=$(sed -n 3p resources/Data/quizdata_onset.csv | cut -d, -f4)
taps=""
for ((i = 0; i < ${#answer}; i++)); do taps+="tap ${answer:i:1}"$'\n'; done
shot LevelUp Game '{"exp":95.0}' $'frames 5\n'"$taps"$'wait 1.8\nexpect-text 레벨 업!\nwait 0.6'

# Questions from the table (issue by issue it is rewritten, so nothing is hard-coded here): the
# first word puzzle, and the first four-choice and O/X questions with a picture. Each line:
# NAME STAGE STEP WRONG-LABEL, where WRONG-LABEL is a choice a tap answers wrong with.
questions=$(python3 - <<'PY'
import csv
rows = list(csv.reader(open("resources/Data/quizdata_onset.csv", encoding="utf-8-sig")))[2:]
seen = set()
for r, row in enumerate(rows[:500]):
    image, answer, incorr1 = row[1], row[3], row[5]
    kind = 1 if incorr1 else 2 if answer in ("0", "1") else 0
    if kind in seen or (kind and not image): continue
    seen.add(kind)
    wrong = incorr1.replace("~", ",") if kind == 1 else ""
    print(f"Kind{kind} {r // 5 + 1} {r % 5} {wrong or '-'}")
PY
)
record() { printf '{"nowStage":%s,"lastStage":%s,"lastStep":%s,"exp":%s}' "$1" "$1" "$2" "${3:-0}"; }
while read -r name stage step wrong; do
    # After the first advertisement check that finds the loaded ones (every 3 s).
    shot "Question$name" Game "$(record "$stage" "$step")" 'wait 3.2'
    if [ "$name" = Kind1 ]; then
        # A wrong answer, and the interstitial shown before the question is asked again.
        shot QuestionWrong Game "$(record "$stage" "$step")" $'frames 60\ntap '"$wrong"$'\nframes 10'
        shot AdInterstitial Game "$(record "$stage" "$step")" $'frames 60\ntap '"$wrong"$'\nwait 1.7'
        # The advert hint, revealed one second after its (unloaded) advertisement.
        shot HintRevealed Game "$(record "$stage" "$step")" $'frames 10\ntap 광고 보고 힌트\nwait 1.2' --ad-fill 0
    fi
    if [ "$name" = Kind0 ]; then
        # No advertisement loaded: both hint buttons are drawn disabled.
        shot HintDisabled Game "$(record "$stage" "$step")" 'frames 60' --ad-fill 0
        # The one-syllable hint's rewarded video, then its red tile.
        shot AdRewardedVideo Game "$(record "$stage" "$step")" $'wait 3.2\ntap 한 글자 힌트\nframes 10'
        shot HintTile Game "$(record "$stage" "$step")" $'wait 3.2\ntap 한 글자 힌트\nwait 5.2\ntap 닫기\nwait 1.2'
        # Narrow and tall windows of the same puzzle.
        shot WindowNarrow Game "$(record "$stage" "$step")" 'wait 3.2' --window 300x800
        shot WindowTall Game "$(record "$stage" "$step")" 'wait 3.2' --window 450x1000
    fi
done <<< "$questions"

# The menu's windows, the share notice, and a debug run's debug window.
shot MainOptions Main '{}' $'frames 30\ntap-path Canvas/MainWindow/ButtonOption\nframes 15'
shot MainQuit Main '{}' $'frames 30\nkey escape 6\nframes 15'
shot MainShared Main '{}' $'frames 30\ntap-path Canvas/MainWindow/ButtonShare\nframes 15'
# A new player's first launch: the title card leads to the menu and its how-to cards.
shot Welcome1 Start '{}' $'wait 1.0\nframes 15'
shot Welcome3 Start '{}' $'wait 1.0\nframes 15\ntap 다음\ntap 다음\nframes 15'
shot MainOtherGames Main '{}' $'frames 30\ntap-path Canvas/MainWindow/ButtonOtherGames\nframes 15'
shot MainDebug Main '{}' $'frames 30\ntap-path Canvas/MainWindow/ButtonOption\nframes 2\ntap-path Canvas/OptionWindow/Panel/ButtonDebug\nframes 15' --debug

# 오늘의 초성 on a fixed date, from the menu: its first puzzle half filled, its second one missed
# (the right answer shown), the result, and the first puzzle in a narrow and a tall window. The
# date's five answers are read from the table, as the game picks them (day n from row 5n).
date=2026-12-24
mapfile -t daily < <(python3 - "$date" <<'PY'
import datetime, sys
rows = [l.split(",") for l in open("resources/Data/daily.csv", encoding="utf-8-sig").read().splitlines()[2:]
        if l and not l.startswith(",")]
day = (datetime.date.fromisoformat(sys.argv[1]) - datetime.date(1970, 1, 1)).days
start = day % len(rows) * 5 % len(rows)
for k in range(5):
    print(rows[(start + k) % len(rows)][2])
PY
)
# tap lines for each syllable of a word, each line ending in a line break.
spell() { local w=$1 i; for ((i = 0; i < ${#w}; i++)); do printf 'tap %s\n' "${w:i:1}"; done; }
open=$'frames 30\ntap 오늘의 초성\nframes 30\n'
first="$(spell "${daily[0]}")"$'\nwait 2\n'
# A miss: the last tile for the first syllable (the right one only if it sorts last), then the rest.
missed=$'tap-path Canvas/PlayPanel/Tile14\n'"$(spell "${daily[1]:1}")"$'\n'
shot DailyPuzzle Main '{}' "$open""tap ${daily[0]:0:1}"$'\nframes 15' --date "$date"
shot DailyMissed Main '{}' "$open$first$missed"'frames 10' --date "$date"
rest="$(spell "${daily[2]}")"$'\nwait 2\n'"$(spell "${daily[3]}")"$'\nwait 2\n'"$(spell "${daily[4]}")"$'\nwait 3'
shot DailyResult Main '{}' "$open$first$missed"$'wait 3\n'"$rest" --date "$date"
shot DailyNarrow Main '{}' "$open"'frames 15' --date "$date" --window 300x800
shot DailyTall Main '{}' "$open"'frames 15' --date "$date" --window 450x1000
