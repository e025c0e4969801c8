#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the simulator need (idempotent).
# Recommends are not installed: a package that a test, a tool or the program uses is named
# here even when another package of the list only recommends it (python3-serial-asyncio, which
# pymodbus.client imports); the other Recommends of the list (libqt5opengl5-dev, fontconfig,
# python3-pil, python3-pytest, python3-typer) nothing here uses. The test deps_cover_imports
# checks the list against what is imported and linked. locales holds the sources from which the
# workbook test builds decimal-comma locales with localedef (in libc-bin, always installed).
# --list prints the names.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    qtbase5-dev libqt5serialport5-dev libqt5sql5-sqlite
    libqcustomplot-dev libxlsxwriter-dev zlib1g-dev libbenchmark-dev libmodbus-dev
    fonts-dejavu-core fonts-wqy-microhei qttranslations5-l10n xvfb xauth socat sqlite3 locales
    python3-serial python3-serial-asyncio python3-openpyxl python3-pymodbus
    clang libclang-rt-14-dev
)

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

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
