#!/usr/bin/env bash
# The designers' data of the browser's site, checked before it is packed: the desktop game's own
# start-up check (every template and screen built once) run headless on exactly these files. The
# page does not check its data again (the web build defines UPDRAFT_DATA_CHECKED_AT_BUILD), so
# scripts/web.sh builds no site from data this refuses.
#   scripts/web-check-data.sh DATA_DIR [GAME]      (GAME: the desktop binary, default build/updraft)
# Exits 0 when the data passes; otherwise prints the game's line naming the fault and exits 1.
set -euo pipefail
data=${1:?usage: web-check-data.sh DATA_DIR [GAME]}
game=${2:-$(dirname "$0")/../build/updraft}
[ -x "$game" ] || { echo "web-check-data: no game binary at $game (build the desktop target updraft)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# A player's own files stay out of it: the run gets directories of its own.
XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/share \
  "$game" --headless --frames 1 --data "$data" --data-dir "$scratch/player" >"$scratch/out" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  cat "$scratch/out" >&2
  echo "web-check-data: the game's data check refused $data (status $status)" >&2
  exit 1
fi
