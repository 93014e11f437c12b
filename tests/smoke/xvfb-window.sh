#!/usr/bin/env bash
# The window build in a real X server: it opens its window, draws, takes a screenshot through its
# script and exits cleanly. Usage: xvfb-window.sh UPDRAFT_BINARY DATA_DIR
set -euo pipefail
binary=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'wait 1\nscreenshot %s/shot.png\n' "$work" > "$work/script.txt"
SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 720x1280x24" \
  "$binary" --fps 60 --script "$work/script.txt" --data "$data" --data-dir "$work/player" 2> "$work/stderr.txt" || {
  echo "the window build failed:"; cat "$work/stderr.txt"; exit 1; }

[ -s "$work/shot.png" ] || { echo "no screenshot was written"; cat "$work/stderr.txt"; exit 1; }
# The PNG's header holds its size: the window opened at 540 x 960 on a 720 x 1280 screen.
size=$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 2 28 0 0 3 192" ] || { echo "screenshot of an unexpected size: $size"; exit 1; }
[ -s "$work/config/updraft/settings.json" ] || { echo "the window's place was not kept"; exit 1; }
echo "the window build ran under Xvfb"
