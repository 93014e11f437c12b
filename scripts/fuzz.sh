#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, two at a time, each from a copy
# of its corpus in the repository (fuzz/corpus/NAME) so that the run never writes into the checkout.
# Fails when a target finds a crash, a failed check, a leak, a time-out or an input that needs too
# much memory; the input is kept under the work folder and named in the output.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS_EACH]     (a tree configured with -DUPDRAFT_FUZZ=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_EACH]}
seconds=${2:-${FUZZ_SECONDS:-60}}
work=${FUZZ_WORK:-$build/fuzz-work}
parallel=${FUZZ_PARALLEL:-2}

# The longest input each target is given: a little above its largest real input.
declare -A maxLen=([nrbf]=4096 [data]=8192 [script]=2048 [prefs]=2048 [settings]=2048 [packet]=4096)

run_one() {
  local name=$1 target=$2
  local dir=$work/$name
  rm -rf "$dir" && mkdir -p "$dir/corpus"
  local args=(-max_total_time="$seconds" -rss_limit_mb=512 -timeout=10 -max_len="${maxLen[$name]:-4096}"
              -print_final_stats=1 -artifact_prefix="$dir/")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  local status=0
  # libFuzzer stops itself after its time; the outer limit is for a target that hangs outside an input.
  timeout --kill-after=10s "$((seconds + 60))s" "$target" "${args[@]}" "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${seconds}s, $runs inputs, no finding"
  else
    echo "fuzz $name: FINDING (status $status); log $dir/log, input:"
    ls "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null || true
    grep -E 'ERROR|fuzz check|SUMMARY' "$dir/log" | head -20 || true
    return 1
  fi
}

targets=()
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz (configure with -DUPDRAFT_FUZZ=ON)" >&2
  exit 1
fi

failed=0
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  run_one "$name" "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
