/*
 * Makes the four progress components known to the component registry, then gives the state dump
 * the running save files and the managers that can be reached through a static Instance, and ends
 * with the save markers.
 */
#include "game/progress/ProgressRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/progress/CoinAccountsDisplay.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/save/SaveFiles.h"

namespace game {

void RegisterProgressTypes() {
  using engine::ComponentRegistry;
  using engine::StateDump;
  ComponentRegistry::Register<LevelManager>();
  ComponentRegistry::Register<CoinAccountsManager>();
  ComponentRegistry::Register<GameStatsManager>();
  ComponentRegistry::Register<CoinAccountsDisplay>();

  // CoinAccountsDisplay has no static Instance, so it is registered as a component but gets no
  // entry here.
  StateDump::RegisterInstance("LevelManager", LevelManager::Instance);
  StateDump::RegisterInstance("CoinAccountsManager", CoinAccountsManager::Instance);
  StateDump::RegisterInstance("GameStatsManager", GameStatsManager::Instance);
  StateDump::Register("files", &DescribeRunningSaveFiles);
  RegisterSaveMarkers();
}

}  // namespace game
