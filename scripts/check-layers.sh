#!/usr/bin/env bash
# Keeps the engine's floors (CONVENTIONS.md): a file may include its own floor and those below,
# never one above; SDL is included only under src/engine/platform/sdl; no game, tool or benchmark
# file includes a platform (the program's main picks one); the engine never includes a game header. Prints every breach and fails on any.
set -euo pipefail
cd "$(dirname "$0")/.."

# The floor of an engine path (relative to src/engine), bottom first.
floor_of() {
  case "$1" in
    core/*) echo 0 ;;
    scene/*) echo 1 ;;
    physics/* | ui/* | render/* | audio/* | input/* | device/* | storage/* | net/* | ads/* | links/*) echo 2 ;;
    runtime/*) echo 3 ;;
    platform/*) echo 4 ;;
    app/*) echo 5 ;;
    *) echo unknown ;;
  esac
}

status=0
breach() {
  echo "check-layers: $1"
  status=1
}

while IFS= read -r file; do
  rel=${file#src/engine/}
  own=$(floor_of "$rel")
  if [ "$own" = unknown ]; then
    breach "$file is in no floor (add its folder to CONVENTIONS.md and to this script)"
    continue
  fi
  while IFS=: read -r line include; do
    case "$include" in
      game/*) breach "$file:$line includes the game header $include" ;;
      engine/*)
        target=${include#engine/}
        theirs=$(floor_of "$target")
        if [ "$theirs" = unknown ]; then
          breach "$file:$line includes $include, which is in no floor"
        elif [ "$theirs" -gt "$own" ]; then
          breach "$file:$line: ${rel%%/*} (floor $own) includes $include (floor $theirs)"
        fi
        case "$rel:$target" in
          ui/*:render/*) breach "$file:$line: ui includes $include (render paints the widgets, not the other way)" ;;
        esac
        case "$rel:$target" in
          platform/sdl/*:* | *:platform/sdl/*) [[ "$rel" == platform/sdl/* ]] || breach "$file:$line includes the SDL platform" ;;
        esac
        case "$rel:$target" in
          platform/sdl/*:platform/headless/* | platform/headless/*:platform/sdl/*) breach "$file:$line: one platform includes another" ;;
        esac
        ;;
    esac
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find src/engine -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# SDL only in the SDL platform (any file under src, bench and tools), and in the benchmarks that
# measure that platform (bench/window_*).
while IFS= read -r hit; do
  breach "$hit: SDL outside src/engine/platform/sdl"
done < <(grep -rn -E '#[[:space:]]*include[[:space:]]*<SDL' src bench tools 2>/dev/null |
         grep -v -e '^src/engine/platform/sdl/' -e '^bench/window_' || true)

# The game, the tools and the benchmarks never reach a platform; only the program's main picks one
# (and the benchmarks that measure the SDL platform, bench/window_*, reach it).
while IFS= read -r hit; do
  breach "$hit: only src/main.cpp may include a platform"
done < <(grep -rn -E '#[[:space:]]*include[[:space:]]*"engine/platform/' src/game bench tools 2>/dev/null |
         grep -v '^bench/window_' || true)

# The game stands on the runtime and below; the app floor (flags, hosts, the frame step) is above it.
while IFS= read -r hit; do
  breach "$hit: the game includes the app floor"
done < <(grep -rn -E '#[[:space:]]*include[[:space:]]*"engine/app/' src/game 2>/dev/null || true)

if [ "$status" -eq 0 ]; then echo "check-layers: the floors hold"; fi
exit "$status"
