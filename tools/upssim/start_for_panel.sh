#!/usr/bin/env bash
# Starts the simulated UPS for the panel of APPDIR on COM1 (link in APPDIR/dev, or in
# $UPS_COM_DIR) and prints its process id once it answers. APPDIR/data/devPro is written when
# it is missing, so the panel only has to connect. Stop the simulator with: kill PID
# Usage: start_for_panel.sh APPDIR [MODEL] [more simulator options]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 APPDIR [MODEL] [simulator options]" >&2
    exit 2
fi
app=$1
shift
model=2
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    model=$1
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$app/dev"
log="$app/dev/upssim.log"

# Line commands for the running simulator: socat - UNIX-CONNECT:APPDIR/dev/upssim.sock
control=()
sock="$(cd "$app" && pwd)/dev/upssim.sock"
if [ ${#sock} -lt 100 ]; then
    control=(--control "$sock")
fi

/usr/bin/python3 "$here/upssim.py" --for-panel "$app" --model "$model" --com 1 --seed-events 12 \
    "${control[@]}" "$@" >"$log" 2>&1 </dev/null &
pid=$!

for _ in $(seq 1 100); do
    if grep -q "^upssim ready" "$log" 2>/dev/null; then
        echo "$pid"
        exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "upssim did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "upssim did not get ready within 10 s (log: $log)" >&2
kill "$pid" 2>/dev/null || true
exit 1
