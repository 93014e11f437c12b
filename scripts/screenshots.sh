#!/usr/bin/env bash
# Regenerates the README's screenshots, docs/*.png, from scripted runs of the window build: SDL's
# drawing-only video driver, the software renderer, a fixed frame time (--fps 60) and a fixed seed,
# so that the same checkout gives the same pictures.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, docs; SEED=N to change the seed)
#
# Five runs, each from a fresh data directory (the shop's with gold put in it first):
#   menus   splash, start screen, settings menu, its Sound page, glider screen
#   shop    a glider bought on the glider screen, and a purchase short of gold
#   crash   a finger held at the bottom centre until the glider crashes: continue offer, game over
#           with the first run's "New best!"
#   cont    the same crash continued: the returned glider blinking through its protection
#   pilot   the built-in pilot (--autoplay) flies level 1: flight, pause, level complete
# The moments that depend on the course (the crash, the level's end) are found first by a headless
# run of the same script; the window run then dumps its state beside each picture, and the script
# fails if a picture does not show what it is named for.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$(mkdir -p "${2:-$ROOT/docs}" && cd "${2:-$ROOT/docs}" && pwd)
SEED=${SEED:-3}
GAME="$BUILD/updraft"
[ -x "$GAME" ] || { echo "screenshots.sh: no game binary at $GAME (build it first)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "screenshots.sh: python3 is needed to read the state dumps" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/updraft-shots-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# A configuration directory of its own: the player's real settings (window size, volumes) stay out.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config"

# A script with "shot NAME" lines, played headless (each shot a dump) or in the window (each shot a
# picture and a dump beside it).
headless_script() { sed -E "s|^shot (.*)$|dump $WORK/$2-\1.json|" "$1"; }
window_script() { sed -E "s|^shot (.*)$|screenshot $OUT/\1.png\ndump $WORK/window-\1.json|" "$1"; }

play_headless() {  # SCRIPT TAG [FLAGS...]
  local script=$1 tag=$2
  shift 2
  rm -rf "$WORK/player-$tag" && mkdir -p "$WORK/player-$tag"
  headless_script "$script" "$tag" > "$WORK/$tag.headless.txt"
  "$GAME" --headless --fps 60 --seed "$SEED" --data "$ROOT/data" --data-dir "$WORK/player-$tag" \
    --script "$WORK/$tag.headless.txt" "$@" 2> "$WORK/$tag.headless.err" ||
    { echo "screenshots.sh: the headless run of $tag failed:" >&2; cat "$WORK/$tag.headless.err" >&2; exit 1; }
}

play_window() {  # SCRIPT TAG [FLAGS...]
  local script=$1 tag=$2
  shift 2
  rm -rf "$WORK/player-$tag" && mkdir -p "$WORK/player-$tag"
  # A run's starting saves, where it has any.
  if [ -d "$WORK/saves-$tag" ]; then cp -r "$WORK/saves-$tag/." "$WORK/player-$tag/"; fi
  window_script "$script" > "$WORK/$tag.window.txt"
  "$GAME" --fps 60 --renderer software --seed "$SEED" --data "$ROOT/data" --data-dir "$WORK/player-$tag" \
    --script "$WORK/$tag.window.txt" "$@" 2> "$WORK/$tag.window.err" ||
    { echo "screenshots.sh: the window run of $tag failed:" >&2; cat "$WORK/$tag.window.err" >&2; exit 1; }
}

# The number of frames after SCRIPT's end until the panel PANEL (an object's name) shows, found by a
# headless run that dumps every quarter of a second, plus one second so that the panel is settled.
frames_until_panel() {  # SCRIPT TAG PANEL [FLAGS...]
  local script=$1 tag=$2 panel=$3
  shift 3
  cp "$script" "$WORK/$tag.probe"
  for i in $(seq 0 239); do printf 'frames 15\nshot probe%d\n' "$i"; done >> "$WORK/$tag.probe"
  play_headless "$WORK/$tag.probe" "$tag" "$@"
  python3 - "$WORK" "$tag" "$panel" <<'EOF'
import json, os, sys
work, tag, panel = sys.argv[1:]
for i in range(240):
    path = os.path.join(work, f"{tag}-probe{i}.json")
    d = json.load(open(path))
    if any(w.get("visible") for path, w in d["widgets"].items() if path == panel or path.endswith("/" + panel)):
        print(15 * (i + 1) + 60)
        sys.exit(0)
sys.exit(f"screenshots.sh: {panel} never showed within a minute in the {tag} run")
EOF
}

# Every picture of a window run shows what it is named for: its dump's screen and visible panels.
check() {  # NAME SCREEN [VISIBLE_WIDGET...]
  python3 - "$WORK/window-$1.json" "$@" <<'EOF'
import json, sys
path, name, screen, *widgets = sys.argv[1:]
d = json.load(open(path))
problems = [] if d["screen"] == screen else [f"screen {d['screen']}, not {screen}"]
# A widget by its object's name, wherever the layout nests it.
def visible(name):
    return any(w.get("visible") for path, w in d["widgets"].items() if path == name or path.endswith("/" + name))
problems += [f"{w} not visible" for w in widgets if not visible(w)]
if problems:
    sys.exit(f"screenshots.sh: {name}.png: " + "; ".join(problems))
EOF
}

# The menus: the splash, the start screen, the settings menu, its Sound page (the music turned
# down two steps, then up again) and the glider screen.
cat > "$WORK/menus.txt" <<'EOF'
frames 20
shot splash
wait 3
shot start
tap SettingsButton
frames 10
shot settings
tap NextPageButton
frames 5
tap SoundButton
frames 5
tap MusicDownButton
frames 2
tap MusicDownButton
frames 5
shot sound
tap MusicUpButton
frames 2
tap MusicUpButton
frames 2
tap CloseSoundButton
frames 5
tap CloseSettingsButton
frames 5
tap SkinsButton
frames 10
shot gliders
EOF
play_window "$WORK/menus.txt" menus
check splash Splash
check start Game TitleText SkinsButton
check settings Game SettingsPanel
check sound Game SoundPanel
check gliders Skins

# The glider screen with 300 gold: the 250 gold glider bought (its card sold at once), then the
# 450 gold one asked for with the 50 left.
mkdir -p "$WORK/saves-shop"
echo '{"class": "GoldAmount", "members": {"goldCount": 300}}' > "$WORK/shop-gold.json"
"$BUILD/updraft-save" encode GoldAmount "$WORK/shop-gold.json" "$WORK/saves-shop/coinAccounts.dat" > /dev/null
cat > "$WORK/shop.txt" <<'EOF'
frames 10
tap Picture3
frames 2
tap BuyButton
frames 10
shot bought
tap Picture5
frames 2
tap BuyButton
frames 10
shot notenoughgold
EOF
play_window "$WORK/shop.txt" shop --screen Skins
check bought Skins
check notenoughgold Skins NotEnoughGold

# A held finger climbs straight into the course until it crashes; the offer, then "No thanks".
cat > "$WORK/crash.txt" <<'EOF'
tap TapToStart
frames 1
down 0.5 0.8
EOF
wait_crash=$(frames_until_panel "$WORK/crash.txt" crash ContinuePanel --screen Game)
{
  cat "$WORK/crash.txt"
  printf 'frames %d\nshot continue\nup\nframes 1\ntap NotNowButton\nwait 1\nshot gameover\n' "$wait_crash"
} > "$WORK/crash.full.txt"
play_window "$WORK/crash.full.txt" crash --screen Game
check continue Game ContinuePanel
check gameover Game GameOverPanel NewBestBadge

# The same crash, continued: the advertisement, then the glider back under the camera, blinking.
{
  cat "$WORK/crash.txt"
  printf 'frames %d\nup\nframes 1\ntap ContinueButton\nwait 6.1\nshot protected\n' "$wait_crash"
} > "$WORK/cont.full.txt"
play_window "$WORK/cont.full.txt" cont --screen Game
check protected Game PauseButton
python3 - "$WORK/window-protected.json" <<'EOF'
import json, sys
ship = json.load(open(sys.argv[1]))["Ship"]
if not (ship["respawn"] and ship["active"]):
    sys.exit("screenshots.sh: protected.png: the glider is not in its protection")
EOF

# The pilot flies level 1: a moment of flight among the obstacles, a pause and the back key again,
# then the level's end.
cat > "$WORK/pilot.txt" <<'EOF'
wait 9
shot flight
key escape
frames 5
shot pause
key escape
frames 1
EOF
wait_end=$(frames_until_panel "$WORK/pilot.txt" pilot LevelCompletePanel --screen Game --autoplay)
{ cat "$WORK/pilot.txt"; printf 'frames %d\nshot levelcomplete\n' "$wait_end"; } > "$WORK/pilot.full.txt"
play_window "$WORK/pilot.full.txt" pilot --screen Game --autoplay
check flight Game PauseButton DistanceText
check pause Game PausePanel
check levelcomplete Game LevelCompletePanel

echo "screenshots.sh: wrote splash start settings sound gliders bought notenoughgold continue gameover protected flight pause levelcomplete (.png) to $OUT"
