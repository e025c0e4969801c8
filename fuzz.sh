#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) each and prints, per target, the inputs
# executed, the corpus size and the crashes. The growing corpus is kept in build/fuzz/corpus/
# between runs (seeded from tests/fuzz/corpus/); a crashing input is kept under
# tests/fuzz/crashes/ beside a .cmd file with the command that reproduces it.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
jobs=${UPS_JOBS:-4}
root=$(pwd)
build=build/fuzz
crashes=tests/fuzz/crashes

tools/deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DUPS_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_targets >/dev/null
mkdir -p "$crashes" "$build/corpus" "$build/logs"

targets=()
for seeds in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# The JSON readers run with full stacks at every allocation, so the leak inside Qt's JSON
# parser is matched by tests/lsan.supp (it costs them most of their speed).
json_targets=" fuzz_devprofile fuzz_userfile fuzz_wordfile "

run_one() {
    local t=$1
    local dir=$root/$build/tests/fuzz/$t
    local corpus=$root/$build/corpus/$t
    local asan=
    case $json_targets in *" $t "*) asan=fast_unwind_on_malloc=0 ;; esac
    local max_len
    max_len=$(cat "$dir/max_len")
    mkdir -p "$corpus"
    (cd "$dir" && ASAN_OPTIONS=$asan "./$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$root/$crashes/$t-" "$corpus" "$root/tests/fuzz/corpus/$t" \
        >"$root/$build/logs/$t.log" 2>&1) || true
}

running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-20s %14s %8s %8s\n' target inputs corpus crashes
for t in "${targets[@]}"; do
    log=$build/logs/$t.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$execs" ] || execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1)
    corpus=$(find "$build/corpus/$t" -type f | wc -l)
    found=0
    for f in "$crashes/$t-"*; do
        [ -e "$f" ] || continue
        case $f in *.cmd) continue ;; esac
        found=$((found + 1))
        [ -e "$f.cmd" ] || printf 'cd %s && QT_QPA_PLATFORM=offscreen ./%s %s\n' \
            "$build/tests/fuzz/$t" "$t" "$root/$f" >"$f.cmd"
    done
    [ "$found" -eq 0 ] || status=1
    printf '%-20s %14s %8s %8s\n' "$t" "${execs:-?}" "$corpus" "$found"
done
[ "$status" -eq 0 ] || echo "crashes kept in $crashes/ (each with its .cmd); logs in $build/logs/"
exit "$status"
