#!/usr/bin/env bash
# Builds the tests that cross threads (tests/CMakeLists.txt's threaded_tests: the main-thread queue,
# the network client against loopback servers, the packet and frame handling they carry, typed text)
# with ThreadSanitizer in build-tsan/, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${UPDRAFT_JOBS:-$(nproc)}  # UPDRAFT_JOBS caps it on a shared machine
# Line tables only (-g1), as in the ASan tree: enough for the race reports, and quicker to build.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DUPDRAFT_TSAN=ON -DUPDRAFT_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target threaded_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
# A hung test ends its program after this long, as ctest's timeout would (the programs run for
# seconds when nothing is wrong).
limit=${TSAN_TEST_TIMEOUT:-300s}
timeout --kill-after=10s "$limit" build-tsan/tests/threaded_tests
