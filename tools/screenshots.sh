#!/usr/bin/env bash
# Takes one screenshot of every screen under Xvfb, for checking the layouts by eye.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, /tmp/choseong-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-/tmp/choseong-shots}
mkdir -p "$out"
for scene in Start Main Stage Motion Ending Enchant Creator; do
    data=$(mktemp -d)
    # The start-up scene moves on to the menu after about a second.
    frames=90
    [ "$scene" = Start ] && frames=30
    xvfb-run -a "$build/app/choseong-quiz" --scene "$scene" --frames "$frames" \
        --screenshot "$out/$scene.png" --data-dir "$data" >/dev/null 2>&1 || echo "failed: $scene" >&2
    rm -rf "$data"
    echo "$out/$scene.png"
done
