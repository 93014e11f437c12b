#!/usr/bin/env bash
# Builds the game and starts it in a window. The README's play command; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target updraft
exec build/updraft "$@"
