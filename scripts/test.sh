#!/usr/bin/env bash
# Builds everything and runs every test, with GCC (build/) and with clang 14 (build-clang/), after
# checking the engine's floors. The README's test command, and CI's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=ON
cmake --build build-clang -j"$jobs"
ctest --test-dir build-clang --output-on-failure -j"$jobs" --timeout 300
# The network tests under ThreadSanitizer, in a tree of their own (a few minutes on a fresh tree).
if [ "${UPDRAFT_TSAN:-0}" = "1" ]; then
  scripts/test-tsan.sh
fi
