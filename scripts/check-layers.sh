#!/usr/bin/env bash
# Keeps the engine's floors (CONVENTIONS.md): a file may include its own floor and those below,
# never one above; SDL is included only under src/engine/platform/sdl; no game, tool or benchmark
# file includes a platform (the program's main picks one); the engine never includes a game header;
# the game's folders keep their floors and include each other in no loop. Prints every breach and fails on any.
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

# The game's floors (CONVENTIONS.md), bottom first: a game file may include its own folder, the
# folders of its floor and those below, never a folder above. Folders that share a floor may
# include each other in one direction only: a loop between folders is a breach wherever it is.
game_floor_of() {
  case "$1" in
    shared) echo 0 ;;
    ads | save) echo 1 ;;
    session) echo 2 ;;
    progress | progress/challenges | progress/gliders) echo 3 ;;
    world) echo 4 ;;
    craft) echo 5 ;;
    presentation | presentation/effects | autopilot | net) echo 6 ;;
    .) echo 7 ;;
    *) echo unknown ;;
  esac
}

game_edges=$(mktemp)
trap 'rm -f "$game_edges"' EXIT
while IFS= read -r file; do
  rel=${file#src/game/}
  dir=$(dirname "$rel")
  own=$(game_floor_of "$dir")
  if [ "$own" = unknown ]; then
    breach "$file is in no game floor (add its folder to CONVENTIONS.md and to this script)"
    continue
  fi
  while IFS=: read -r line include; do
    target=$(dirname "${include#game/}")
    [ "$target" = "$dir" ] && continue
    theirs=$(game_floor_of "$target")
    if [ "$theirs" = unknown ]; then
      breach "$file:$line includes $include, which is in no game floor"
    elif [ "$theirs" -gt "$own" ]; then
      breach "$file:$line: $dir (game floor $own) includes $include (game floor $theirs)"
    else
      echo "$dir $target $file:$line" >>"$game_edges"
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/[^"]+"' "$file" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find src/game -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# A loop among the folders of one floor (upward includes are reported above), named with one
# include line of each step.
while IFS= read -r loop; do
  breach "the game folders include each other in a loop: $loop"
done < <(awk '
  { key = $1 SUBSEP $2; if (!(key in via)) { via[key] = $3; out[$1] = out[$1] " " $2 } }
  function walk(node, path, seen,    n, next_, parts, i) {
    n = split(out[node], parts, " ")
    for (i = 1; i <= n; i++) {
      next_ = parts[i]
      if (next_ == start) { print path " -> " next_ " (" via[node, next_] ")"; found = 1; return }
      # A loop is named once, from its first folder by name.
      if (found || next_ < start || index(seen, " " next_ " ")) continue
      walk(next_, path " -> " next_ " (" via[node, next_] ")", seen next_ " ")
      if (found) return
    }
  }
  END { for (start in out) { found = 0; walk(start, start, " " start " ") } }
' "$game_edges" | sort -u)

if [ "$status" -eq 0 ]; then echo "check-layers: the floors hold"; fi
exit "$status"
