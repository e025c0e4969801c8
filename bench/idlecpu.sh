#!/usr/bin/env bash
# Idle CPU of the panel: starts it headless (offscreen), lets it settle for 5 s, then reads its
# user and system time from /proc/PID/stat over SECONDS (30) and prints the share of one core.
# Disconnected (the default) it runs APPDIR/UPS with no device. "connected" runs a copy of
# APPDIR with the soak launcher (BUILD/tools/soak/upssoak, the main window with its connect
# button pressed once) against the bundled simulator serving model 2; "connected-timed" also
# has the simulator time every byte at 9600 baud.
# Usage: bench/idlecpu.sh APPDIR [SECONDS] [connected|connected-timed]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
app=$(cd "$1" && pwd)
seconds=${2:-30}
state=${3:-disconnected}
work=$(mktemp -d)
chmod 700 "$work"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

program=./UPS
if [ "$state" != disconnected ]; then
    cp -a "$app" "$work/app"
    cp "$app/../tools/soak/upssoak" "$work/app/"
    app=$work/app
    program=./upssoak
    timing=()
    [ "$state" = connected-timed ] && timing=(--byte-timing)
    /usr/bin/python3 "$repo/tools/upssim/upssim.py" --for-panel "$app" --model 2 --com 1 \
        "${timing[@]}" >"$work/sim.log" 2>&1 &
    pids+=($!)
    sleep 2
fi

cd "$app"
UPS_CUSTOMER_DIR="$work" XDG_RUNTIME_DIR="$work" UPS_COM_DIR="$app/dev" QT_QPA_PLATFORM=offscreen \
    "$program" >"$work/panel.log" 2>&1 &
pid=$!
pids+=($pid)
sleep 5
if [ "$state" != disconnected ] && ! grep -q "upssoak connected" "$work/panel.log"; then
    echo "the panel did not connect to the simulator" >&2
    exit 1
fi
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" -v st="$state" \
    'BEGIN { printf "%s: %.2f %% of a core over %d s\n", st, 100 * t / hz / s, s }'
