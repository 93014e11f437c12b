#!/usr/bin/env bash
# Usage: bench/report.sh BUILD_DIR
# Runs the benchmarks of an existing build (it builds nothing) and prints the performance report:
# the frame benchmark, whole levels headless, peak memory headless and the save codec beside Mono's
# formatter. The window's figures are filled in by the window build's own measurements.
set -euo pipefail
build=${1:?usage: bench/report.sh BUILD_DIR}
bench="$build/bench"
for program in frame_bench level_bench nrbf_bench; do
  [ -x "$bench/$program" ] || { echo "report: $bench/$program is missing; build the benchmarks first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench/frame_bench" --benchmark_format=json >"$work/frame.json" 2>/dev/null
"$bench/level_bench" --benchmark_format=json >"$work/level.json" 2>/dev/null
"$bench/nrbf_bench" --benchmark_format=json --benchmark_min_time=0.5 >"$work/nrbf.json" 2>/dev/null
mono_exe="$bench/mono/Updraft.exe"
if [ -f "$mono_exe" ] && command -v mono >/dev/null; then
  mono "$mono_exe" bench 100000 >"$work/mono.txt"
fi

# Peak memory of a headless run of the game screen: 120 s of flight at level 1.
if [ -x "$build/updraft" ] && [ -x /usr/bin/time ]; then
  mkdir -p "$work/data"
  printf 'frames 2\ntap TapToStart\nframes 1\ndown 0.55 0.7\nwait 120\n' >"$work/flight.txt"
  /usr/bin/time -f '%M' -o "$work/peak.txt" "$build/updraft" --headless --screen Game --seed 7 \
    --data "$build/data" --data-dir "$work/data" --script "$work/flight.txt" >/dev/null 2>&1 || true
fi

python3 - "$work" <<'PY'
import json, os, re, sys
work = sys.argv[1]
def load(name):
    with open(os.path.join(work, name)) as f:
        return json.load(f)
def cpu():
    try:
        with open('/proc/cpuinfo') as f:
            for line in f:
                if line.startswith('model name'):
                    return line.split(':', 1)[1].strip()
    except OSError:
        pass
    return 'unknown CPU'

frame = load('frame.json')['benchmarks'][0]
level = load('level.json')['benchmarks']
nrbf = {b['name']: b['real_time'] for b in load('nrbf.json')['benchmarks']}
print('Updraft performance report')
print(f'machine: {cpu()}, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start of the report')
print()
print('Frame benchmark (level 65, full content, headless)          goal: median <= 5 us, no allocation')
print(f"  median {frame['median_us']:.2f} us, 99th percentile {frame['p99_us']:.2f} us per frame")
print(f"  heap allocations: {int(frame['allocations'])} in {int(frame['frames']):,} steady-state frames")
print()
print('Headless, a whole level flown by the autopilot              goal: >= 3,000 game s per wall s')
for b in level:
    n = b['name'].split('/')[1]
    print(f"  level {n:>3} ({int(b['level_length_m'])} m, {b['game_s_per_level']:.1f} game s): "
          f"{b['game_s_per_wall_s']:,.0f} game s per wall s, {b['game_s_per_cpu_s']:,.0f} per processor s; "
          f"the game's frames alone {b['frames_alone_game_s_per_wall_s']:,.0f}, "
          f"the pilot {b['pilot_us_per_frame']:.0f} us per frame")
print()
peak = os.path.join(work, 'peak.txt')
if os.path.exists(peak):
    with open(peak) as f:
        kb = f.read().strip().splitlines()[-1]
    print(f'Peak memory headless (120 s at level 1): {int(kb) / 1024:.1f} MiB')
else:
    print('Peak memory headless: not measured (no updraft binary or /usr/bin/time)')
print('Peak memory in a window, beside a bare SDL2 window: not yet measured (window build)')
print('Startup to the first presented frame, beside a bare SDL2 program: not yet measured (window build)')
print('Software-rendered frame: not yet measured (window build)')
print('CPU while paused and while unfocused: not yet measured (window build)')
print()
print('Save codec beside Mono\'s formatter (ns per call, same machine)   goal: >= 20x both ways')
mono = {}
mono_path = os.path.join(work, 'mono.txt')
if os.path.exists(mono_path):
    with open(mono_path) as f:
        for line in f:
            m = re.match(r'(\w+)\s+(\d+) bytes\s+serialize\s+(\d+) ns\s+deserialize\s+(\d+) ns', line)
            if m:
                mono[m.group(1)] = (int(m.group(2)), float(m.group(3)), float(m.group(4)))
print(f"  {'record':<20} {'bytes':>5} {'encode':>8} {'Mono':>8} {'x':>6}   {'decode':>8} {'Mono':>8} {'x':>6}")
for record in ['LevelData', 'GoldAmount', 'GameStatsData', 'ChallengeTotalsData', 'ChallengeData', 'Skins']:
    enc = nrbf.get(f'BM_Encode<{record}>')
    dec = nrbf.get(f'BM_Decode<{record}>')
    if record in mono:
        size, menc, mdec = mono[record]
        print(f'  {record:<20} {size:>5} {enc:>8.0f} {menc:>8.0f} {menc / enc:>5.1f}x   {dec:>8.0f} {mdec:>8.0f} {mdec / dec:>5.1f}x')
    else:
        print(f'  {record:<20} {"":>5} {enc:>8.0f} {"n/a":>8} {"":>6}   {dec:>8.0f} {"n/a":>8}   (mono not available)')
PY
