#!/usr/bin/env bash
# scripts/check-layers.sh on small trees of game folders: it passes a tree that keeps the game's
# floors and fails, naming the include, on an include upward, a loop between folders of one floor,
# and a folder on no floor. Usage: GameFloorsTest.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case NAME EXPECTED_EXIT EXPECTED_TEXT FILE=INCLUDES... (INCLUDES: comma-separated game headers)
case_() {
  local name=$1 want_exit=$2 want_text=$3
  shift 3
  local tree=$work/$name
  mkdir -p "$tree/scripts" "$tree/src/engine/core"
  cp "$source_dir/scripts/check-layers.sh" "$tree/scripts/"
  echo '#pragma once' >"$tree/src/engine/core/World.h"
  local spec file includes
  for spec in "$@"; do
    file=${spec%%=*}
    includes=${spec#*=}
    mkdir -p "$(dirname "$tree/src/game/$file")"
    : >"$tree/src/game/$file"
    local header
    for header in ${includes//,/ }; do echo "#include \"game/$header\"" >>"$tree/src/game/$file"; done
  done
  local out status=0
  out=$("$tree/scripts/check-layers.sh" 2>&1) || status=$?
  if [ "$status" -ne "$want_exit" ] || [[ "$out" != *"$want_text"* ]]; then
    echo "FAIL $name: exit $status (wanted $want_exit), output:"
    echo "$out"
    echo "(wanted it to contain: $want_text)"
    failures=$((failures + 1))
  fi
}

case_ downward-and-one-way 0 "the floors hold" \
  "shared/EnumNames.h=" "session/GameManager.cpp=shared/EnumNames.h" \
  "progress/LevelManager.cpp=session/GameManager.h,save/SaveFiles.h" \
  "progress/gliders/SkinsManager.cpp=progress/LevelManager.h" "craft/Ship.cpp=world/Hazard.h" \
  "world/Hazard.h=" "save/SaveFiles.h=" "presentation/UIManager.cpp=craft/Ship.h" \
  "GameRegistration.cpp=presentation/UIManager.h,craft/Ship.h"
case_ upward 1 "src/game/world/WorldCreator.cpp:1: world (game floor 4) includes game/craft/Ship.h (game floor 5)" \
  "craft/Ship.h=" "world/WorldCreator.cpp=craft/Ship.h"
case_ root-below 1 "session (game floor 2) includes game/GameRegistration.h (game floor 7)" \
  "GameRegistration.h=" "session/GameManager.cpp=GameRegistration.h"
case_ loop-on-one-floor 1 "loop: progress -> progress/gliders (src/game/progress/LevelManager.cpp:1) -> progress (src/game/progress/gliders/SkinsManager.cpp:1)" \
  "progress/LevelManager.cpp=progress/gliders/SkinsManager.h" "progress/gliders/SkinsManager.cpp=progress/LevelManager.h"
case_ loop-of-three 1 "loop: autopilot -> net (src/game/autopilot/A.cpp:1) -> presentation (src/game/net/N.cpp:1) -> autopilot (src/game/presentation/P.cpp:1)" \
  "autopilot/A.cpp=net/N.h" "net/N.cpp=presentation/P.h" "presentation/P.cpp=autopilot/A.h"
case_ folder-on-no-floor 1 "src/game/extras/Thing.h is in no game floor" "extras/Thing.h="
case_ include-of-no-floor 1 "includes game/extras/Thing.h, which is in no game floor" "session/GameManager.cpp=extras/Thing.h"

[ "$failures" -eq 0 ] || exit 1
echo "GameFloorsTest: every case as expected"
