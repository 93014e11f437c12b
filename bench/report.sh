#!/usr/bin/env bash
# Usage: bench/report.sh BUILD_DIR
# Runs the benchmarks of an existing build (it builds nothing) and prints the performance report:
# the frame benchmark (its instructions under callgrind where valgrind is installed, and beside it
# the same frame with colliders off the course), whole levels headless, peak memory headless and the save codec beside Mono's
# formatter; then the window build's figures: start-up, the software-rendered frame, processor time
# while idle and peak memory, each beside a bare SDL2 program (in an X server: the DISPLAY set, or
# one from xvfb-run, and xdotool for the idle figures).
set -euo pipefail
build=${1:?usage: bench/report.sh BUILD_DIR}
bench="$build/bench"
for program in frame_bench level_bench nrbf_bench; do
  [ -x "$bench/$program" ] || { echo "report: $bench/$program is missing; build the benchmarks first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Single-threaded figures run pinned to one core (the last one this shell may use, or
# UPDRAFT_BENCH_CPU) where taskset is installed: a shared machine moves a program between cores.
pin=()
if command -v taskset >/dev/null; then
  cpu=${UPDRAFT_BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}
  pin=(taskset -c "$cpu")
fi
"${pin[@]}" "$bench/frame_bench" --benchmark_format=json >"$work/frame.json" 2>/dev/null
# Instructions per frame under callgrind, which a loaded machine does not change: two runs of the
# level-65 frame that differ by 2,000 frames, the difference shared among them.
if command -v valgrind >/dev/null; then
  for frames in 1000 3000; do
    UPDRAFT_FRAMES=$frames valgrind --tool=callgrind --callgrind-out-file="$work/frame-$frames.cg" \
      --toggle-collect='engine::Engine::RunFrame*' "$bench/frame_bench" --benchmark_filter='BM_GameFrameLevel65/' \
      >/dev/null 2>"$work/frame-$frames.log" || true
  done
fi
"$bench/level_bench" --benchmark_format=json >"$work/level.json" 2>/dev/null
# The headless program's start to its first frame (beside its version-only run), and the heap the
# parsed templates keep; the start's instructions under callgrind, which a loaded machine does not
# change (the dynamic loader's and the data check's included).
if [ -x "$bench/process_startup_bench" ]; then
  "${pin[@]}" "$bench/process_startup_bench" --benchmark_format=json >"$work/startup.json" 2>/dev/null || rm -f "$work/startup.json"
  if command -v valgrind >/dev/null && [ -x "$build/updraft" ]; then
    mkdir -p "$work/startup-data"
    valgrind --tool=callgrind --callgrind-out-file="$work/startup.cg" "$build/updraft" --headless --frames 1 \
      --data "$build/data" --data-dir "$work/startup-data" >/dev/null 2>"$work/startup-cg.log" || true
    valgrind --tool=callgrind --callgrind-out-file="$work/version.cg" "$build/updraft" --version \
      >/dev/null 2>"$work/version-cg.log" || true
  fi
fi
# The parse of the shipped data beside the general JSON parser, timed pinned and counted in
# instructions under callgrind (ten parses of everything each, the count shared among them).
if [ -x "$bench/data_parse_bench" ]; then
  "${pin[@]}" "$bench/data_parse_bench" --benchmark_format=json >"$work/parse.json" 2>/dev/null || rm -f "$work/parse.json"
  if command -v valgrind >/dev/null; then
    for run in ParseAllAsTrees:BM_ParseShippedData/ ParseAllAsGeneralJson:GeneralJson; do
      parser=${run%%:*}
      UPDRAFT_PARSES=10 valgrind --tool=callgrind --callgrind-out-file="$work/parse-$parser.cg" \
        --toggle-collect="bench::$parser*" "$bench/data_parse_bench" --benchmark_filter="${run#*:}" \
        >/dev/null 2>"$work/parse-$parser.log" || true
    done
  fi
fi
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

# The window build's figures. The frame is drawn off screen (SDL's dummy driver); the rest need an
# X server.
x_run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then x_run=(xvfb-run -a -s "-screen 0 720x1280x24"); fi
window_bench() {  # NAME: runs bench/NAME into $work/NAME.json when it was built
  [ -x "$bench/$1" ] || return 0
  if [ "$1" = window_frame_bench ]; then
    SDL_VIDEODRIVER=dummy "$bench/$1" --benchmark_format=json >"$work/$1.json" 2>/dev/null || rm -f "$work/$1.json"
  elif [ -n "${DISPLAY:-}" ] || [ ${#x_run[@]} -gt 0 ]; then
    "${x_run[@]}" "$bench/$1" --benchmark_format=json >"$work/$1.json" 2>/dev/null || rm -f "$work/$1.json"
  fi
}
for program in window_startup_bench window_frame_bench window_idle_bench window_memory_bench; do window_bench "$program"; done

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

frames = load('frame.json')['benchmarks']
frame = next(b for b in frames if b['name'].startswith('BM_GameFrameLevel65/'))
def collected(n):
    try:
        with open(os.path.join(work, f'frame-{n}.log')) as f:
            m = re.search(r'Collected : (\d+)', f.read())
            return int(m.group(1)) if m else None
    except OSError:
        return None
level = load('level.json')['benchmarks']
nrbf = {b['name']: b['real_time'] for b in load('nrbf.json')['benchmarks']}
print('Updraft performance report')
print(f'machine: {cpu()}, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start of the report')
print()
print('Frame benchmark (level 65, full content, headless)   goal: median <= 2 us and <= 20,000 instructions, no allocation')
print(f"  median {frame['median_us']:.2f} us, 99th percentile {frame['p99_us']:.2f} us per frame")
low, high = collected(1000), collected(3000)
if low is not None and high is not None:
    print(f"  instructions per frame (callgrind): {(high - low) / 2000:,.0f}")
else:
    print('  instructions per frame: not measured (no valgrind)')
print(f"  heap allocations: {int(frame['allocations'])} in {int(frame['frames']):,} steady-state frames")
print('  with extra colliders off the course, beside the plain frame of the same run   goal: <= 1.2x at 800')
for b in frames:
    m = re.match(r'BM_GameFrameLevel65OffCourse/extra:(\d+)/moving:(\d)', b['name'])
    if m:
        kind = 'moving' if m.group(2) == '1' else 'static'
        print(f"    {int(m.group(1)):>4} {kind}: median {b['median_us']:.2f} us ({b['median_us'] / frame['median_us']:.2f}x)")
print()
print('Headless, a whole level flown by the autopilot              goal: >= 3,000 game s per wall s')
for b in level:
    n = b['name'].split('/')[1]
    print(f"  level {n:>3} ({int(b['level_length_m'])} m, {b['game_s_per_level']:.1f} game s): "
          f"{b['game_s_per_wall_s']:,.0f} game s per wall s, {b['game_s_per_cpu_s']:,.0f} per processor s; "
          f"the game's frames alone {b['frames_alone_game_s_per_wall_s']:,.0f}, "
          f"the pilot {b['pilot_us_per_frame']:.2f} us per frame")
print()
startup_path = os.path.join(work, 'startup.json')
if os.path.exists(startup_path):
    runs = {b['name'].split('/')[0]: b for b in load('startup.json')['benchmarks'] if not b.get('error_occurred')}
    first = runs.get('BM_HeadlessFirstFrame')
    version = runs.get('BM_HeadlessVersionOnly')
    if first and version:
        print('Headless start-up, process start (timed from its exec) to the first frame      goal: <= 8 ms')
        print(f"  {first['median_ms']:.1f} ms to the first frame, {first['median_exit_ms']:.1f} ms to the exit, "
              f"{first['median_processor_ms']:.1f} ms of processor time; the version-only run {version['median_exit_ms']:.1f} ms "
              f"({version['median_processor_ms']:.1f} ms of processor time)")
        def instructions(log):
            try:
                with open(os.path.join(work, log)) as f:
                    m = re.search(r'Collected : (\d+)', f.read())
                return int(m.group(1)) if m else None
            except OSError:
                return None
        started, version_only = instructions('startup-cg.log'), instructions('version-cg.log')
        if started:
            print(f"  instructions from the process start to its exit after one frame (callgrind): {started:,}"
                  + (f"; the version-only run {version_only:,}" if version_only else ''))
        l65 = next((b for b in level if b['name'].split('/')[1] == '65'), None)
        if l65:
            g = l65['game_s_per_level']
            whole = g / (first['median_exit_ms'] / 1000 + g / l65['game_s_per_wall_s'])
            print(f"  a whole level-65 process (this start and exit, then the level at its rate above): "
                  f"{whole:,.0f} game s per wall s   goal: >= 2,500")
    kept = runs.get('BM_TemplatesKept')
    if kept:
        print(f"Parsed templates kept: {kept['kept_bytes'] / 1e6:.2f} MB for {kept['text_bytes'] / 1e3:.0f} kB of text "
              f"({kept['kept_per_text_byte']:.1f}x)   goal: <= 2x")
else:
    print('Headless start-up: not measured (no process_startup_bench)')
parse_path = os.path.join(work, 'parse.json')
if os.path.exists(parse_path):
    medians = {b['run_name']: b for b in load('parse.json')['benchmarks'] if b.get('aggregate_name') == 'median'}
    tree, general = medians.get('BM_ParseShippedData'), medians.get('BM_ParseShippedDataGeneralJson')
    if tree and general:
        print(f"Parse of the shipped data ({int(tree['files'])} files, {tree['text_bytes'] / 1e3:.0f} kB): "
              f"{tree['real_time']:,.0f} us, the general JSON parser {general['real_time']:,.0f} us "
              f"({general['real_time'] / tree['real_time']:.1f}x)")
        counts = {}
        for parser in ('ParseAllAsTrees', 'ParseAllAsGeneralJson'):
            try:
                with open(os.path.join(work, f'parse-{parser}.log')) as f:
                    m = re.search(r'Collected : (\d+)', f.read())
                if m:
                    counts[parser] = int(m.group(1)) / 10
            except OSError:
                pass
        if len(counts) == 2:
            print(f"  instructions per parse of it all (callgrind): {counts['ParseAllAsTrees']:,.0f}, "
                  f"the general JSON parser {counts['ParseAllAsGeneralJson']:,.0f}")
print()
peak = os.path.join(work, 'peak.txt')
if os.path.exists(peak):
    with open(peak) as f:
        kb = f.read().strip().splitlines()[-1]
    print(f'Peak memory headless (120 s at level 1): {int(kb) / 1024:.1f} MiB')
else:
    print('Peak memory headless: not measured (no updraft binary or /usr/bin/time)')
# The window build, beside a bare SDL2 program (SDL's software renderer, 540 x 960, both).
def window(name):
    path = os.path.join(work, name + '.json')
    if not os.path.exists(path):
        return None
    with open(path) as f:
        runs = json.load(f)['benchmarks']
    return {b['name'].split('/')[0]: b for b in runs if not b.get('error_occurred')}
startup, drawn, idle, memory = (window(n) for n in ('window_startup_bench', 'window_frame_bench', 'window_idle_bench', 'window_memory_bench'))
if memory and 'BM_PeakGameInWindow' in memory and 'BM_PeakBareSdlWindow' in memory:
    bare = memory['BM_PeakBareSdlWindow']['peak_mib']
    libs = memory.get('BM_PeakBareSdlWindowWithTheGamesLibraries', {}).get('peak_mib', 0)
    play = memory['BM_PeakGameInWindow']['peak_mib']
    rest = memory.get('BM_PeakGameInWindowOnItsStartScreen', {}).get('peak_mib', 0)
    print('Peak memory in a window (540 x 960, software renderer), beside the bare window that starts the game\'s libraries')
    print('  goal: <= 1.2x on the start screen, <= 1.3x in play')
    print(f'  bare SDL2 window {bare:.1f} MiB; with the game\'s libraries started (a font, the audio device, Cairo) {libs:.1f} MiB')
    if libs > 0:
        print(f'  the game on its start screen {rest:.1f} MiB ({rest / libs:.2f}x), a minute of play at level 65 {play:.1f} MiB ({play / libs:.2f}x)')
    # Where the resident memory was at its largest: heap and anonymous maps, the program's own
    # file, the libraries' files, memory shared with the X server.
    def split(run):
        b = memory.get(run, {})
        if 'heap_mib' not in b:
            return 'not measured'
        return (f"heap and anonymous maps {b['heap_mib']:.1f}, the program's own file {b['program_mib']:.1f}, "
                f"libraries {b['libraries_mib']:.1f}, shared with the X server {b['shared_mib']:.1f} MiB")
    for label, run in (('bare window with the libraries', 'BM_PeakBareSdlWindowWithTheGamesLibraries'),
                       ('start screen', 'BM_PeakGameInWindowOnItsStartScreen'), ('play', 'BM_PeakGameInWindow')):
        print(f'    {label}: {split(run)}')
    gl = memory.get('BM_PeakBareSdlWindowAccelerated', {}).get('peak_mib')
    if gl:
        gl_rest = memory.get('BM_PeakGameInWindowOnItsStartScreenAccelerated', {}).get('peak_mib', 0)
        gl_play = memory.get('BM_PeakGameInWindowAccelerated', {}).get('peak_mib', 0)
        print(f"  accelerated renderer: bare SDL2 window {gl:.1f} MiB; the game's start screen {gl_rest:.1f} MiB "
              f"({gl_rest / gl:.2f}x), play {gl_play:.1f} MiB ({gl_play / gl:.2f}x)")
else:
    print('Peak memory in a window: not measured (no window_memory_bench, or no X server)')
if startup and 'BM_UpdraftWindowFirstFrame' in startup and 'BM_BareSdlWindowFirstFrame' in startup:
    game_ms = startup['BM_UpdraftWindowFirstFrame']['median_ms']
    bare_ms = startup['BM_BareSdlWindowFirstFrame']['median_ms']
    print(f'Start to the first presented frame, with sound: {game_ms:.0f} ms, a bare SDL2 program {bare_ms:.0f} ms '
          f'({game_ms / bare_ms:.2f}x)   goal: <= 1.5x and < 300 ms')
    game_exit = startup['BM_UpdraftWindowFirstFrame'].get('median_exit_ms', 0)
    bare_exit = startup['BM_BareSdlWindowFirstFrame'].get('median_exit_ms', 0)
    game_quit = startup['BM_UpdraftWindowFirstFrame'].get('median_quit_ms', game_exit - game_ms)
    bare_quit = startup['BM_BareSdlWindowFirstFrame'].get('median_quit_ms', bare_exit - bare_ms)
    print(f'  from that frame to the exit: {game_quit:.0f} ms, the bare program {bare_quit:.0f} ms '
          f'({game_quit / bare_quit:.2f}x)   goal: <= 1.2x')
else:
    print('Start to the first presented frame: not measured (no window_startup_bench, or no X server)')
if drawn:
    f = next(iter(drawn.values()))
    print(f"Busiest frame drawn by SDL's software renderer at 540 x 960: median {f['median_us'] / 1000:.2f} ms, "
          f"99th percentile {f['p99_us'] / 1000:.2f} ms   goal: < 4 ms")
    if 'heap_allocations_per_frame' in f:
        print(f"  heap allocations per drawn frame, every library's: {f['heap_allocations_per_frame']:.0f}   goal: <= 50")
else:
    print("Software-rendered frame: not measured (no window_frame_bench)")
if idle:
    def cpu(name):
        return f"{idle[name]['cpu_percent']:.2f} %" if name in idle else 'n/a'
    print(f"Processor time, % of a core: paused {cpu('BM_CpuPaused')}, unfocused {cpu('BM_CpuUnfocused')}, "
          f"minimised {cpu('BM_CpuMinimised')}   goal: < 2 % each")
    print(f"  a screen where nothing moves (gliders) {cpu('BM_CpuGliderScreen')}, the start screen with its falling stars "
          f"{cpu('BM_CpuStartScreen')}   goal: <= 5 % on every screen but flight")
    print(f"  flight (the pilot flying a run at level 1) {cpu('BM_CpuFlight')}   goal: <= 10 %")
else:
    print('Processor time while idle: not measured (no window_idle_bench, or no X server and xdotool)')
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
