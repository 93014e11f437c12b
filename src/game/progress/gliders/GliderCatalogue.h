#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "game/progress/gliders/Glider.h"
#include "game/save/SaveRecords.h"

namespace engine {
class ObjectResolver;
struct Template;
}  // namespace engine

namespace game {

// The glider catalogue of the launch, read from its template once and kept across screen loads:
// the glider screen and the game screen hold the same records. When it is made it takes the
// flags stored in "/skinsManager.dat" (read whenever the "SkinsManager" marker is there, as the
// glider screen reads it), so from the first screen on every glider the player owns counts as
// owned: the new-glider notice never announces one again, and a save of the catalogue from the
// game screen keeps it. The data is checked when it is read
// (known models and conditions, thresholds not below 0, no model twice); a broken entry stops the
// program at start-up with the file, the object and the field.
//
//   {"type": "GliderCatalogue", "gliders": [
//     {"gliderImg": "glider-0", "shipType": "normalShip", "shipCondition": "Levels",
//      "conditionLength": 0, "isUnlocked": true, "isEquipped": true}]}
class GliderCatalogue : public engine::Component {
  UPDRAFT_COMPONENT(GliderCatalogue)
 public:
  static inline engine::InstanceRef<GliderCatalogue> Instance;

  std::vector<Glider> gliders;

  // The launch's catalogue: the live one, else a copy of `from` made now and kept across loads;
  // null when there is none and `from` is null.
  static std::vector<Glider>* Shared(const engine::Template* from);
  // The records a catalogue template holds, for the checks of the screens that list them. Throws
  // DataError naming the template's file.
  static std::vector<Glider> RecordsOf(const engine::Template& from, const engine::ObjectResolver& resolver);

  // The model that is always available becomes unlocked.
  static void UnlockAlwaysAvailable(std::vector<Glider>& gliders);
  // Each stored item's two flags onto the glider at its position when the models agree (the
  // others keep theirs), then the always available model unlocked.
  static void ApplyStored(const Skins& stored, std::vector<Glider>& gliders);
  // The record "/skinsManager.dat" holds for these gliders with `currentSkin` chosen: each
  // glider's model and two flags, in catalogue order.
  static Skins ToStored(std::int32_t currentSkin, const std::vector<Glider>& gliders);

  void Configure(engine::ComponentConfig& config) override;
  // Every glider with its two flags.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
};

}  // namespace game
