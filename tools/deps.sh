#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the simulator need (idempotent).
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    qtbase5-dev libqt5serialport5-dev libqt5sql5-sqlite
    libqcustomplot-dev libxlsxwriter-dev zlib1g-dev
    fonts-dejavu-core fonts-wqy-microhei xvfb xauth socat sqlite3
    python3-serial python3-serial-asyncio python3-openpyxl python3-pymodbus
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
