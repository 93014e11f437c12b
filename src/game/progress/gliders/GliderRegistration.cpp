/*
 * Makes the glider types known to the engine twice over: as components, and, for those with state
 * worth showing, as sections of the state dump. GliderWrapper does not appear because it is a
 * plain struct, not a component.
 */
#include "game/progress/gliders/GliderRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/GliderFocusFrame.h"
#include "game/progress/gliders/NewGliderUnlocked.h"
#include "game/progress/gliders/OpenSkins.h"
#include "game/progress/gliders/ResetButton.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/progress/gliders/SkinsManager.h"
#include "game/progress/gliders/Yes.h"
#include "game/progress/gliders/BackToHome.h"

namespace game {

void RegisterGliderTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GliderCatalogue>();
  ComponentRegistry::Register<ShipImageSelect>();
  ComponentRegistry::Register<BuyBtn>();
  ComponentRegistry::Register<SkinsManager>();
  ComponentRegistry::Register<ShipSelectManager>();
  ComponentRegistry::Register<NewGliderUnlocked>();
  ComponentRegistry::Register<OpenSkins>();
  ComponentRegistry::Register<ResetButton>();
  ComponentRegistry::Register<Yes>();
  ComponentRegistry::Register<BackToHome>();
  ComponentRegistry::Register<GliderFocusFrame>();

  // The catalogue and the two managers are dumped through their static Instance references.
  // NewGliderUnlocked has no such reference, so its section is registered by type instead.
  engine::StateDump::RegisterInstance("GliderCatalogue", GliderCatalogue::Instance);
  engine::StateDump::RegisterInstance("SkinsManager", SkinsManager::Instance);
  engine::StateDump::RegisterInstance("ShipSelectManager", ShipSelectManager::Instance);
  engine::StateDump::RegisterEach<NewGliderUnlocked>("NewGliderUnlocked");
}

}  // namespace game
