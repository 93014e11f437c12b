#!/usr/bin/env bash
# Builds everything and runs every test, with GCC (build/) and with clang 14 under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/, scripts/test-sanitizers.sh), after checking the
# engine's floors. The README's test command, and CI's first stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
jobs=${UPDRAFT_JOBS:-$(nproc)}  # UPDRAFT_JOBS caps it on a shared machine
start=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
echo "test.sh: GCC build and tests passed in $((SECONDS - start)) s"
start=$SECONDS
scripts/test-sanitizers.sh asan
echo "test.sh: clang 14 ASan+UBSan build and tests passed in $((SECONDS - start)) s"
# The network tests under ThreadSanitizer, in a tree of their own (a few minutes on a fresh tree).
if [ "${UPDRAFT_TSAN:-0}" = "1" ]; then
  scripts/test-tsan.sh
fi
