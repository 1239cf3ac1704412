#!/usr/bin/env bash
# Whole-process figures of the game, run by `make bench` after the Google Benchmark programs: the
# game against bench_minimal_sdl (the same 450x800 window on the same software renderer, the same
# font, one line of text), each pair of runs interleaved so both columns see the same machine,
# then the headless bot runs. Every figure is the median of RUNS runs (default 7) after one
# warm-up run of each program.
#
#   bench/measure.sh [BUILD_DIR]      BUILD_DIR defaults to build-release
#
# RUNS=N, FRAMES=N (frames of the per-frame runs, default 121), SOAK_RUNS=N (default RUNS) and
# SOAK_STAGES=N (default 2000) change them. The windowed programs run on an Xvfb server of our
# own. A small preloaded library (present_probe.so) notes when the first frame is presented, the
# CPU between the first and the last presented frame, the CPU of the whole run and its peak
# resident memory, so the game is measured as shipped.
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME and in awk

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
build=${1:-build-release}
[[ -d $build ]] || { echo "measure.sh: no build tree $build (run make bench)" >&2; exit 1; }
build=$(cd "$build" && pwd)
runs=${RUNS:-7}
frames=${FRAMES:-121}
soak_runs=${SOAK_RUNS:-$runs}
soak_stages=${SOAK_STAGES:-2000}

game=$build/app/choseong-quiz
probe=$build/bench/present_probe.so
minimal=$build/engine/sdl/bench_minimal_sdl
[[ -x $minimal ]] || minimal=$build/bench/bench_minimal_sdl
[[ -x $game ]] || { echo "measure.sh: $game is not built" >&2; exit 1; }
[[ -f $probe ]] || { echo "measure.sh: $probe is not built" >&2; exit 1; }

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
    END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2];
          else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
calc() { awk "BEGIN { printf \"%.${2:-1}f\", $1 }"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# run NAME COMMAND...: runs the command with the probe and appends one line of figures to
# $tmp/NAME: wall ms, ms to the first presented frame, CPU ms of the whole run, peak KiB, CPU ms
# per presented frame (after the first). A figure the run did not give is "nan".
run() {
  local name=$1 t0 t1 out=$tmp/probe.txt
  shift
  rm -f "$out"
  t0=$EPOCHREALTIME
  if ! timeout 600 env CHOSEONG_PROBE_OUT="$out" LD_PRELOAD="$probe" "$@" >/dev/null 2>&1; then
    echo "nan nan nan nan nan" >>"$tmp/$name"
    return
  fi
  t1=$EPOCHREALTIME
  awk -v t0="${t0/./}" -v t1="${t1/./}" '
    { v[$1] = $2 }
    END {
      first = ("first_present_us" in v) ? (v["first_present_us"] - t0) / 1000 : "nan"
      cpu = ("exit_cpu_us" in v) ? v["exit_cpu_us"] / 1000 : "nan"
      peak = ("peak_kb" in v) ? v["peak_kb"] : "nan"
      frame = (v["presents"] > 1) ? v["cpu_us"] / (v["presents"] - 1) / 1000 : "nan"
      print (t1 - t0) / 1000, first, cpu, peak, frame
    }' "$out" >>"$tmp/$name"
}

# column NAME N [DECIMALS]: the median of figure N over the runs in $tmp/NAME.
column() {
  local m
  m=$(awk -v n="$2" '$n != "nan" { print $n }' "$tmp/$1" | median)
  if [[ $m == nan ]]; then echo nan; else calc "$m" "${3:-1}"; fi
}

# pairs A B RUNS: a warm-up of both, then RUNS interleaved pairs; the commands are in the arrays
# named A and B.
pairs() {
  local -n first=$1 second=$2
  local i
  run warmup "${first[@]}"
  run warmup "${second[@]}"
  for ((i = 0; i < $3; ++i)); do
    run "$1" "${first[@]}"
    run "$2" "${second[@]}"
  done
}

rows=()
# row FIGURE GAME BARE GOAL-RATIO [UNIT]: a table row; the ratio and a verdict when both columns
# have a figure and a goal is given.
row() {
  local ratio="" verdict=""
  if [[ -n $3 && $2 != nan && $3 != nan ]]; then
    ratio="$(calc "$2 / $3" 1)x"
    [[ -n $4 ]] && verdict=$(awk -v r="$(calc "$2 / $3" 3)" -v g="$4" \
      'BEGIN { print (r <= g) ? "met" : "not met" }')
  fi
  rows+=("| $1 | $2${5:+ $5} | ${3:+$3${5:+ $5}} | $ratio | ${6:-${4:+<= ${4}x}} $verdict |")
}

# --- what the runs share ----------------------------------------------------------------------

# A returning player: the save file exists before the timed runs, and the rasters of the sprites
# are kept (the warm-up runs keep them, in a cache folder of this script's own).
export XDG_CACHE_HOME=$tmp/cache
data=$tmp/data
mkdir -p "$data"
"$game" --headless --scene Main --frames 1 --data-dir "$data" >/dev/null 2>&1

load_before=$(load)
echo "measure.sh: median of $runs runs, $(nproc) CPUs, load average $load_before"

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
[[ -x $minimal ]] || windowed=""

if [[ -n $windowed ]]; then
  start_game=("$game" --scene Main --frames 2 --data-dir "$data")
  start_bare=("$minimal" --frames 2)
  pairs start_game start_bare "$runs"
  row 'start to quit, `--scene Main --frames 2`' "$(column start_game 1)" \
    "$(column start_bare 1)" 1.5 ms
  row "start to first presented frame" "$(column start_game 2)" "$(column start_bare 2)" 1.2 ms
  row "CPU, start to quit" "$(column start_game 3)" "$(column start_bare 3)" 2 ms
  g=$(column start_game 4) b=$(column start_bare 4)
  row "peak memory" "$(calc "$g / 1024")" "$(calc "$b / 1024")" 2 MiB

  for scene in Game Main Motion; do
    frame_game=("$game" --scene "$scene" --frames "$frames" --data-dir "$data")
    frame_bare=("$minimal" --frames "$frames")
    pairs frame_game frame_bare "$runs"
    case $scene in
      Game) figure='CPU per frame, `Game` waiting for a tap' goal=1.5 ;;
      Main) figure='CPU per frame, `Main` with the mascot' goal=5 ;;
      Motion) figure="CPU per frame, motion viewer" goal=5 ;;
    esac
    row "$figure" "$(column frame_game 5 3)" "$(column frame_bare 5 3)" "$goal" ms
    rm -f "$tmp/frame_game" "$tmp/frame_bare"
  done
else
  echo "measure.sh: windowed figures skipped: no Xvfb or display, or bench_minimal_sdl is not built"
fi

# --- headless ---------------------------------------------------------------------------------
# Each bot run starts a new player in a throwaway folder of its own.

autoplay=("$game" --autoplay --headless --seed 1 --stages 100)
run warmup "${autoplay[@]}"
for ((i = 0; i < runs; ++i)); do run autoplay "${autoplay[@]}"; done
row 'headless, per stage of `--autoplay` (wall)' "$(calc "$(column autoplay 1 3) / 100" 2)" "" "" \
  ms "<= 1 ms"
row 'headless, per stage of `--autoplay` (CPU)' "$(calc "$(column autoplay 3 3) / 100" 2)" "" "" ms

soak=("$game" --autoplay --soak --stages "$soak_stages")
for ((i = 0; i < soak_runs; ++i)); do run soak "${soak[@]}"; done
row "\`--autoplay --soak --stages $soak_stages\` (wall)" "$(calc "$(column soak 1) / 1000" 2)" \
  "" "" s "<= 5 s"

echo
echo "| figure | game | bare window (same renderer) | ratio | goal |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo
echo "load average before $load_before, after $(load)"
