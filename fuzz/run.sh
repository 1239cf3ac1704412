#!/usr/bin/env bash
# Runs each fuzzer for a while (default 60 s) on a corpus seeded from the shipped tables and save
# files, together with the inputs kept under tests/corpus/<name>/. Usage: fuzz/run.sh BUILD [SECONDS]
# A crash stops with its input in BUILD/fuzz-crashes/<name>/; fix the code, then keep the input
# under tests/corpus/<name>/ so that the ordinary tests replay it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-build-fuzz}" && pwd)"
seconds="${2:-60}"

seed() {  # seed NAME FILES...: copy the seeds into the working corpus
    local name="$1"; shift
    mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-crashes/$name"
    for f in "$@"; do cp "$f" "$build/fuzz-corpus/$name/seed-$(basename "$f")"; done
}
mkdir -p "$root/tests/corpus/csv_reader" "$root/tests/corpus/save_file"
seed csv_reader "$root"/resources/Data/*.csv
seed save_file "$root"/tests/data/golden/*.dat
printf '\xEF\xBB\xBF{"level":3,"exp":12.5,"stageArray":[{"clear":true,"quizIndexList":[1,2]}],"lastStep":9}' \
    > "$build/fuzz-corpus/save_file/seed-short.dat"

failed=0
for name in csv_reader save_file; do
    echo "fuzz: $name for ${seconds}s"
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
            -dict="$root/fuzz/$name.dict" -artifact_prefix="$build/fuzz-crashes/$name/" \
            "$build/fuzz-corpus/$name" "$root/tests/corpus/$name" > "$build/fuzz-$name.log" 2>&1; then
        echo "fuzz: $name crashed; see $build/fuzz-$name.log and $build/fuzz-crashes/$name/"
        tail -n 30 "$build/fuzz-$name.log"
        failed=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/fuzz-$name.log" | tail -n 2 || true
    fi
done
exit "$failed"
