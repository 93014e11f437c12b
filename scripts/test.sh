#!/usr/bin/env bash
# Builds everything and runs every test. The README's test command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
# The network tests under ThreadSanitizer, in a tree of their own (a few minutes on a fresh tree).
if [ "${UPDRAFT_TSAN:-0}" = "1" ]; then
  scripts/test-tsan.sh
fi
