#!/usr/bin/env bash
# Builds the panel (release) and starts it; without a display it runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"

app="$build/app"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display: running the panel under xvfb-run"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app/UPS" "$@"
fi
exec "$app/UPS" "$@"
