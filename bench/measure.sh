#!/usr/bin/env bash
# Whole-process figures of the game, run by `make bench` after the Google Benchmark programs:
# windowed start-up, CPU per frame and peak memory against the minimal SDL program, and the
# headless start-up. Every figure is the median of RUNS runs (default 7) after one warm-up run.
#
#   bench/measure.sh [BUILD_DIR]      BUILD_DIR defaults to build-release
#
# The windowed programs run on an Xvfb server of our own (a 450x800 window on a 24-bit screen).
# A small preloaded library (present_probe.so) notes when the first frame is presented and the
# CPU spent between the first and the last presented frame, so the game is measured as shipped.
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME and in awk

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
build=${1:-build-release}
[[ -d $build ]] || { echo "measure.sh: no build tree $build (run make bench)" >&2; exit 1; }
build=$(cd "$build" && pwd)
runs=${RUNS:-7}
frames=${FRAMES:-241}  # windowed CPU runs: 240 frame intervals, 4 s at 60 frames a second

game=$build/app/choseong-quiz
probe=$build/bench/present_probe.so
minimal=$build/engine/sdl/bench_minimal_sdl
[[ -x $minimal ]] || minimal=$build/bench/bench_minimal_sdl
[[ -x $game ]] || { echo "measure.sh: $game is not built" >&2; exit 1; }
time_program=$(type -P time || true)  # GNU time, not the shell keyword

tmp=$(mktemp -d -t choseong-measure.XXXXXX)
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# --- helpers ----------------------------------------------------------------------------------

median() {
  sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
calc() { awk "BEGIN { printf \"%.${2:-1}f\", $1 }"; }
# ratio A B: A / B, or "nan" when either figure failed.
ratio() { if [[ $1 == nan || $2 == nan ]]; then echo nan; else calc "$1 / $2" 2; fi; }
# verdict VALUE LIMIT: "ok" when VALUE < LIMIT.
verdict() {
  if [[ $1 == nan ]]; then echo "FAILED"; return; fi
  awk -v v="$1" -v l="$2" 'BEGIN { print (v + 0 < l + 0) ? "ok" : "OVER" }'
}
row() { printf '  %-58s %s\n' "$1" "$2"; }
probe_value() { awk -v k="$1" '$1 == k { print $2 }' "$tmp/probe.txt" 2>/dev/null; }

# Runs a windowed program with the probe; leaves its notes in $tmp/probe.txt.
probed() {
  rm -f "$tmp/probe.txt"
  CHOSEONG_PROBE_OUT="$tmp/probe.txt" LD_PRELOAD="$probe" timeout 120 "$@" >/dev/null 2>&1
}

# Milliseconds from the start of the process to its first presented frame.
startup_ms() {
  local t0 first
  t0=$EPOCHREALTIME
  probed "$@" || return 1
  first=$(probe_value first_present_us)
  [[ -n $first ]] || return 1
  calc "($first - ${t0/./}) / 1000"
}

# Milliseconds of process CPU per presented frame, first to last frame.
frame_cpu_ms() {
  local cpu presents
  probed "$@" || return 1
  cpu=$(probe_value cpu_us)
  presents=$(probe_value presents)
  [[ -n $cpu && ${presents:-0} -gt 1 ]] || return 1
  calc "$cpu / ($presents - 1) / 1000" 3
}

# Kilobytes of peak resident memory.
peak_kb() {
  "$time_program" -v -o "$tmp/time.txt" timeout 120 "$@" >/dev/null 2>&1 || return 1
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time.txt"
}

# Milliseconds from start to exit.
wall_ms() {
  local t0 t1
  t0=$EPOCHREALTIME
  timeout 120 "$@" >/dev/null 2>&1 || return 1
  t1=$EPOCHREALTIME
  calc "(${t1/./} - ${t0/./}) / 1000"
}

# series FUNCTION COMMAND...: one warm-up run, then the median of the runs that worked out of
# $runs, or "nan" when none did.
series() {
  local f=$1 i v values=()
  shift
  "$f" "$@" >/dev/null || true
  for ((i = 0; i < runs; ++i)); do
    if v=$("$f" "$@") && [[ -n $v ]]; then values+=("$v"); fi
  done
  if ((${#values[@]} == 0)); then echo nan; else printf '%s\n' "${values[@]}" | median; fi
}

# --- what the runs share ----------------------------------------------------------------------

# A returning player: the save file exists before the timed runs.
data=$tmp/data
mkdir -p "$data"
"$game" --headless --scene Main --frames 1 --data-dir "$data" >/dev/null 2>&1

# The shipped resources plus the 300-object screen of the engine benchmark.
res=$tmp/resources
mkdir -p "$res/Scenes"
for entry in "$source_dir"/resources/*; do
  [[ $(basename "$entry") == Scenes ]] || ln -s "$entry" "$res/"
done
ln -s "$source_dir"/resources/Scenes/*.json "$res/Scenes/"
cp "$here/fixtures/Scenes/Crowd.json" "$res/Scenes/"

echo "measure.sh: whole-process figures, median of $runs runs" \
  "($(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"

# --- windowed ---------------------------------------------------------------------------------

windowed=yes
if command -v Xvfb >/dev/null; then
  unset WAYLAND_DISPLAY
  Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp -noreset \
    3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.05; done
  if [[ -s $tmp/display ]]; then export DISPLAY=":$(cat "$tmp/display")"; else windowed=""; fi
elif [[ -n ${DISPLAY:-} ]]; then
  echo "measure.sh: no Xvfb; using the display $DISPLAY"
else
  windowed=""
fi
[[ -f $probe && -x $minimal ]] || windowed=""

if [[ -n $windowed ]]; then
  echo "windowed (Xvfb, 450x800):"
  g=$(series startup_ms "$game" --scene Main --frames 1 --data-dir "$data")
  m=$(series startup_ms "$minimal" --frames 1)
  row "start to first presented frame, game (Main)" "$g ms"
  row "start to first presented frame, bench_minimal_sdl" "$m ms"
  row "  ratio game / minimal" "$(ratio "$g" "$m")"

  g=$(series frame_cpu_ms "$game" --scene Game --frames "$frames" --data-dir "$data")
  c=$(series frame_cpu_ms "$game" --resources "$res" --scene Crowd --frames "$frames" \
    --data-dir "$data")
  m=$(series frame_cpu_ms "$minimal" --frames "$frames")
  row "CPU per frame, Game (target < 4 ms)" "$g ms  $(verdict "$g" 4)"
  row "CPU per frame, 300-object scene Crowd (target < 4 ms)" "$c ms  $(verdict "$c" 4)"
  row "CPU per frame, bench_minimal_sdl (for reference)" "$m ms"

  if [[ -n $time_program ]]; then
    g=$(series peak_kb "$game" --scene Main --frames 30 --data-dir "$data")
    m=$(series peak_kb "$minimal" --frames 30)
    r=$(ratio "$g" "$m")
    row "peak resident memory, game (Main, 30 frames)" "$(ratio "$g" 1024) MiB"
    row "peak resident memory, bench_minimal_sdl (30 frames)" "$(ratio "$m" 1024) MiB"
    row "  ratio game / minimal (target within 1.3x)" "$r  $(verdict "$r" 1.3)"
  else
    echo "  peak memory skipped: GNU time (Debian package time) is not installed"
  fi
else
  echo "windowed figures skipped: no Xvfb or display, or the probe or bench_minimal_sdl" \
    "is not built"
fi

# --- headless ---------------------------------------------------------------------------------

echo "headless:"
h=$(series wall_ms "$game" --headless --scene Main --frames 1 --data-dir "$data")
row "start, first frame of Main, quit (whole process)" "$h ms"

# --- 100 stages of autoplay (the lead engineer's figure) ---------------------------------------
# The bot plays every stage headless, as a player would. Skipped when `--autoplay --headless` is
# not accepted or does not finish one stage within 5 s. Each run starts a new player in a folder of
# its own.
autoplay_ms() {
  local folder
  folder=$(mktemp -d "$tmp/autoplay.XXXXXX")
  wall_ms "$game" --autoplay --headless --data-dir "$folder" "$@"
}
if timeout 5 "$game" --autoplay --headless --stages 1 --data-dir "$tmp/autoplay-probe" \
  >/dev/null 2>&1; then
  a=$(series autoplay_ms --stages 100 --seed 1)
  row "100 stages of autoplay (whole process)" "$a ms"
else
  row "100 stages of autoplay" "skipped: --autoplay --headless not accepted yet"
fi
