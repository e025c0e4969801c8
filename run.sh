#!/usr/bin/env bash
# Builds the panel (release), starts the bundled device simulator on COM1 and then the panel;
# without a display the panel runs under xvfb-run. UPSSIM_MODEL chooses the simulated model (2).
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"

app="$build/app"
sim_pid=$(tools/upssim/start_for_panel.sh "$app" "${UPSSIM_MODEL:-2}")
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display: running the panel under xvfb-run"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$app/UPS" "$@"
else
    "$app/UPS" "$@"
fi
