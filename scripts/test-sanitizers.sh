#!/usr/bin/env bash
# The sanitizer runs of CI, each in a build tree of its own beside build/:
#
#   scripts/test-sanitizers.sh asan    build-asan/: clang 14 at -O1 with AddressSanitizer and
#                                      UndefinedBehaviorSanitizer, the libFuzzer targets linked
#                                      against the same libraries; runs every test there
#   scripts/test-sanitizers.sh fuzz    each fuzz target of build-asan/ for FUZZ_SECONDS (60) seconds,
#                                      two at a time (scripts/fuzz.sh)
#   scripts/test-sanitizers.sh tsan    the ThreadSanitizer run of the network code
#                                      (scripts/test-tsan.sh, build-tsan/)
#
# Where this machine's kernel or container gets in a sanitizer's way, the documented workaround is
# used and said so: LeakSanitizer cannot stop the world under ptrace limits (detect_leaks=0);
# ThreadSanitizer cannot map its shadow memory where the kernel randomises addresses too widely
# (run without address randomisation, setarch -R).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${UPDRAFT_JOBS:-$(nproc)}  # UPDRAFT_JOBS caps it on a shared machine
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
  # Line tables are all a sanitizer's report needs; full debug information would cost a third more
  # compile time on a small CI machine.
  cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DUPDRAFT_SANITIZE=ON -DUPDRAFT_FUZZ=ON \
    -DUPDRAFT_TESTS=ON -DUPDRAFT_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=$(asan_options)
  export ASAN_OPTIONS UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
  echo "sanitizers: ASAN_OPTIONS=$ASAN_OPTIONS"
  echo "sanitizers: leaks inside system libraries are suppressed: $(grep -o '^leak:.*' scripts/lsan-suppressions.txt | tr '\n' ' ')"
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
}

# Empty when a ThreadSanitizer program runs as it is; otherwise the command that makes it run.
tsan_prefix() {
  printf '#include <thread>\nint main() { int x = 0; std::thread t([&] { x = 1; }); t.join(); return x - 1; }\n' >"$probe/tsan.cpp"
  c++ -fsanitize=thread -pthread "$probe/tsan.cpp" -o "$probe/tsan"
  if "$probe/tsan" >"$probe/tsan.log" 2>&1; then
    return 0
  fi
  if setarch "$(uname -m)" -R "$probe/tsan" >/dev/null 2>&1; then
    echo "sanitizers: ThreadSanitizer fails here ($(grep -m1 -o 'FATAL: ThreadSanitizer[^.]*' "$probe/tsan.log" || head -c 120 "$probe/tsan.log")); running it under setarch -R (no address randomisation)" >&2
    echo "setarch $(uname -m) -R"
    return 0
  fi
  echo "sanitizers: ThreadSanitizer does not run on this machine, even under setarch -R:" >&2
  cat "$probe/tsan.log" >&2
  return 1
}

run_tsan() {
  if [ ! -x scripts/test-tsan.sh ]; then
    echo "sanitizers: ThreadSanitizer: NOT RUN: scripts/test-tsan.sh (the network code's TSan build) is not in this checkout yet"
    return 0
  fi
  local prefix
  prefix=$(tsan_prefix)
  # shellcheck disable=SC2086 # the prefix is a command and its words
  $prefix scripts/test-tsan.sh
}

run_fuzz() {
  ASAN_OPTIONS=$(asan_options)
  export ASAN_OPTIONS UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-60}"
}

case "${1:-}" in
  asan) run_asan ;;
  fuzz) run_fuzz ;;
  tsan) run_tsan ;;
  *) echo "usage: scripts/test-sanitizers.sh asan|fuzz|tsan" >&2; exit 2 ;;
esac
