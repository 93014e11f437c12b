#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Pressable.h"
#include "game/progress/gliders/Yes.h"

namespace game {

// The reset of saved progress: a press shows the confirmation panel, and its yes button deletes
// the six save files and every preference key and puts the glider catalogue and the challenge
// chain back to their starting flags.
//
// The managers of the screen the reset is made on still hold the old progress, and any save they
// made afterwards (the gold account at the next crash, the level record at the next finish) would
// write it back. So the reset loads the game screen afresh, whose managers find no files and start
// from level 1, no gold, glider 0 and the first challenge.
//
// The files and keys go as one step that a kill cannot leave half done: the next start finds
// either the old progress or none (engine::Engine::EraseProgress).
class ResetButton : public engine::Pressable {
  UPDRAFT_COMPONENT(ResetButton)
 public:
  engine::ObjectRef areYouSurePanel;
  engine::ComponentRef<Yes> yesButton;

  // The files in a fixed order and every key, then the catalogue's flags (only with an
  // equipped-glider manager on the screen) and the chain's. False, with nothing reset and one
  // error line, when the reset could not begin (writes held, a full disk).
  static bool DeleteAllSavedData();

  void OnPress() override;
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
