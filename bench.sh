#!/usr/bin/env bash
# Builds release and prints one table: the request path and frame kit (bench/ups_bench, Google
# Benchmark) and the line against the simulator at 9600 baud (tools/linebench); then the main
# window's first paint beside a bare window (bench/firstpaint.py). The line takes about two
# minutes; LINEBENCH_SECONDS shortens it. No figure is judged: see bench/README.md.
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh

build=build/release
jobs=${UPS_JOBS:-$(nproc)}
mkdir -p "$build"
log="$build/build.log"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
        && cmake --build "$build" --parallel "$jobs" --target ups_bench upsctl linebench_master config_files \
            ups_firstpaint wordbook loginmanage protocol database; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "the build failed (output above, also in $log)" >&2
    exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/ups_bench" --benchmark_min_time=0.5 --benchmark_out="$out/bench.json" \
    --benchmark_out_format=json >/dev/null 2>&1
/usr/bin/python3 tools/linebench/linebench.py --app-dir "$build/app" \
    --seconds "${LINEBENCH_SECONDS:-30}" --json "$out/line.json" >/dev/null
/usr/bin/python3 bench/table.py "$out/bench.json" "$out/line.json"
/usr/bin/python3 bench/firstpaint.py --app-dir "$build/app" --probe "$build/bench/ups_firstpaint"
