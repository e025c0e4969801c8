#!/usr/bin/env bash
# Builds the panel (release), starts the bundled device simulator on COM1 and then the panel;
# without a display the panel runs under xvfb-run. UPSSIM_MODEL chooses the simulated model (2).
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh

build=build/release
jobs=${UPS_JOBS:-$(nproc)}
mkdir -p "$build"
# The build's own output is shown only when it fails.
log="$build/build.log"
echo "building the panel (release) in $build, which takes a minute or more; its output goes to $log"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release && cmake --build "$build" --parallel "$jobs"; } \
    >"$log" 2>&1; then
    cat "$log" >&2
    echo "the build failed (output above, also in $log)" >&2
    exit 1
fi

app="$build/app"
# The accounts and the panel's settings stay in the program folder unless the caller chose a
# folder: the program's own default, /customer/opt, belongs to the panel's hardware.
export UPS_CUSTOMER_DIR="${UPS_CUSTOMER_DIR:-$(pwd)/$app/customer}"

# Qt wants a private runtime folder and warns without one (a root shell has no login session).
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$(pwd)/$build/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

sim_pid=$(tools/upssim/start_for_panel.sh "$app" "${UPSSIM_MODEL:-2}")
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT
started="starting the panel $app/UPS, the simulated UPS (model ${UPSSIM_MODEL:-2}) answers on COM1"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "$started; no display: it runs under xvfb-run, where nothing can be seen; end it with Ctrl-C"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$app/UPS" "$@"
else
    echo "$started"
    "$app/UPS" "$@"
fi
