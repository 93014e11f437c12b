#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/gliders/Yes.h"

namespace game {

// The reset of saved progress: a press shows the confirmation panel, and its yes button deletes
// the six save files and every preference key and puts the glider catalogue back to its starting
// flags.
//
// The managers of the screen the reset is made on still hold the old progress, and any save they
// made afterwards (the gold account at the next crash, the level record at the next finish) would
// write it back. So the reset loads the game screen afresh, whose managers find no files and start
// from level 1, no gold and glider 0.
class ResetButton : public engine::Component {
  UPDRAFT_COMPONENT(ResetButton)
 public:
  engine::ObjectRef areYouSurePanel;
  engine::ComponentRef<Yes> yesButton;

  // The files in a fixed order, then the catalogue's flags (only with an equipped-glider manager
  // on the screen), then every key. The challenge records in memory keep their flags.
  static void DeleteAllSavedData();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override;
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
