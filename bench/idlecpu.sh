#!/usr/bin/env bash
# Idle CPU of the panel: starts APPDIR/UPS headless (offscreen), lets it settle for 5 s, then
# reads its user and system time from /proc/PID/stat over SECONDS (30) and prints the share of
# one core. The panel stays disconnected unless APPDIR/data/devPro and a running simulator let
# it connect.  Usage: bench/idlecpu.sh APPDIR [SECONDS]
set -euo pipefail
app=$(cd "$1" && pwd)
seconds=${2:-30}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

cd "$app"
UPS_CUSTOMER_DIR="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen ./UPS >/dev/null 2>&1 &
pid=$!
sleep 5
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f %% of a core over %d s\n", 100 * t / hz / s, s }'
