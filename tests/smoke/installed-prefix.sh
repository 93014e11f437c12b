#!/usr/bin/env bash
# The installed game is relocatable: installed under one prefix, then moved elsewhere with no build
# tree in reach, it finds its data from where its executable is, --data still wins, and the
# programs print the version. Usage: installed-prefix.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first/prefix" > "$work/install.log"
mv "$work/first/prefix" "$work/moved"
bin=$work/moved/bin
cd "$work"

for program in updraft updraft-save updraft-testserver; do
  line=$("$bin/$program" --version)
  pattern="^$program [0-9]+\.[0-9]+\.[0-9]+( \(git [^)]+\))?\$"
  [[ $line =~ $pattern ]] || { echo "$program --version said: $line"; exit 1; }
done

"$bin/updraft" --headless --autoplay --seconds 3 --data-dir "$work/player" --dump "$work/dump.json" 2> "$work/stderr.txt" || {
  echo "the moved install did not run:"; cat "$work/stderr.txt"; exit 1; }
grep -q '"screen"' "$work/dump.json" || { echo "no state dump"; exit 1; }

[[ $("$bin/updraft-window" --version) =~ ^updraft\ [0-9] ]] || { echo "updraft-window is not installed beside updraft"; exit 1; }

# A run in a window is handed to the window program installed beside the game's: with no display
# it is the window program that says so.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin/updraft" --frames 1 --data-dir "$work/player" 2> "$work/stderr.txt" || status=$?
[ "$status" -eq 1 ] && grep -q "No display" "$work/stderr.txt" || {
  echo "a window run of the moved install: status $status, said:"; cat "$work/stderr.txt"; exit 1; }

# --data wins over the installed data: an empty directory is not a game's data.
mkdir "$work/empty"
if "$bin/updraft" --headless --frames 1 --data "$work/empty" --data-dir "$work/player" 2> "$work/stderr.txt"; then
  echo "--data was not used"; exit 1
fi
grep -q "$work/empty" "$work/stderr.txt" || { echo "the error does not name --data's directory:"; cat "$work/stderr.txt"; exit 1; }

# Without its data beside it the game says where it looked, in one line, and exits with status 2.
mv "$work/moved/share/updraft" "$work/hidden"
status=0
"$bin/updraft" --headless --frames 1 --data-dir "$work/player" 2> "$work/stderr.txt" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l < "$work/stderr.txt")" -eq 1 ] || {
  echo "without data: status $status, said:"; cat "$work/stderr.txt"; exit 1; }
echo "the installed game runs from a moved prefix"
