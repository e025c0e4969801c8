#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless; a
# C++ test that leaks fails (the sanitizer settings are in cmake/UpsHelpers.cmake).
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh

build=build/sanitize
jobs=${UPS_JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DUPS_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300

# The fuzz targets' smoke runs, built by clang with libFuzzer in a build of their own.
fuzz=build/fuzz
cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=Debug -DUPS_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$fuzz" --parallel "$jobs" --target fuzz_targets
ctest --test-dir "$fuzz" --output-on-failure --parallel "$jobs" --timeout 300
