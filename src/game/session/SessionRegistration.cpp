#include "game/session/SessionRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/session/DestroyManager.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"
#include "game/session/SplashScreen.h"
#include "game/session/TapToStart.h"

namespace game {

void RegisterSessionTypes() {
  using engine::ComponentRegistry;
  using engine::StateDump;
  ComponentRegistry::Register<GameManager>();
  ComponentRegistry::Register<DestroyManager>();
  ComponentRegistry::Register<EventManager>();
  ComponentRegistry::Register<SplashScreen>();
  ComponentRegistry::Register<TapToStart>();

  StateDump::RegisterInstance("GameManager", GameManager::Instance);
  StateDump::RegisterInstance("DestroyManager", DestroyManager::Instance);
  StateDump::Register("EventManager", &EventManager::ListenerCounts);
}

}  // namespace game
