#!/usr/bin/env bash
# The sanitizer runs of CI, each in a build tree of its own beside build/:
#
#   scripts/test-sanitizers.sh asan    build-asan/: clang 14 at -O1 with AddressSanitizer and
#                                      UndefinedBehaviorSanitizer, the libFuzzer targets linked
#                                      against the same libraries; runs every test there
#   scripts/test-sanitizers.sh fuzz    each fuzz target of build-asan/ for FUZZ_SECONDS (60) seconds,
#                                      two at a time (scripts/fuzz.sh)
#
# Where this machine's kernel or container gets in a sanitizer's way, the documented workaround is
# used and said so: LeakSanitizer cannot stop the world under ptrace limits (detect_leaks=0).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT

# LeakSanitizer works here if a known leak is reported as one.
leak_detection() {
  printf '#include <cstdlib>\nvoid* p;\nint main() { p = std::malloc(7); p = nullptr; return 0; }\n' >"$probe/leak.cpp"
  clang++-14 -fsanitize=address "$probe/leak.cpp" -o "$probe/leak"
  if ASAN_OPTIONS=detect_leaks=1 "$probe/leak" 2>"$probe/leak.log"; then :; fi
  if grep -q "detected memory leaks" "$probe/leak.log"; then
    echo 1
  else
    echo "sanitizers: LeakSanitizer does not work on this machine ($(grep -m1 -o 'LeakSanitizer[^.]*' "$probe/leak.log" || echo 'no leak report')); running with detect_leaks=0" >&2
    echo 0
  fi
}

asan_options() {
  local leaks
  leaks=$(leak_detection)
  echo "detect_leaks=$leaks:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
}

run_asan() {
  cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" -DUPDRAFT_SANITIZE=ON -DUPDRAFT_FUZZ=ON \
    -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=$(asan_options)
  export ASAN_OPTIONS UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  echo "sanitizers: ASAN_OPTIONS=$ASAN_OPTIONS"
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
}

run_fuzz() {
  ASAN_OPTIONS=$(asan_options)
  export ASAN_OPTIONS UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-60}"
}

case "${1:-}" in
  asan) run_asan ;;
  fuzz) run_fuzz ;;
  *) echo "usage: scripts/test-sanitizers.sh asan|fuzz" >&2; exit 2 ;;
esac
