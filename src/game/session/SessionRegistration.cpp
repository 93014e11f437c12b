/*
 * Makes the session's components known to the engine in one function: their types and one callable
 * method go to ComponentRegistry, and the sources of the diagnostic dump go to StateDump. The dump
 * entries reach the live objects through static members of the component classes, so no object has
 * to exist when this runs.
 */
#include "game/session/SessionRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/session/ContinueButton.h"
#include "game/session/ContinueTimer.h"
#include "game/session/DestroyManager.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"
#include "game/session/Home.h"
#include "game/session/HomeQuit.h"
#include "game/session/NextLevel.h"
#include "game/session/NotNow.h"
#include "game/session/PauseButton.h"
#include "game/session/Resume.h"
#include "game/session/SplashScreen.h"
#include "game/session/TapToStart.h"
#include "game/session/YesToQuit.h"

namespace game {

void RegisterSessionTypes() {
  using engine::ComponentRegistry;
  using engine::StateDump;
  ComponentRegistry::Register<GameManager>();
  ComponentRegistry::Register<DestroyManager>();
  ComponentRegistry::Register<EventManager>();
  ComponentRegistry::Register<SplashScreen>();
  ComponentRegistry::Register<TapToStart>();
  ComponentRegistry::Register<ContinueTimer>();
  ComponentRegistry::Register<ContinueButton>();
  ComponentRegistry::Register<NotNow>();
  ComponentRegistry::Register<PauseButton>();
  ComponentRegistry::Register<Resume>();
  ComponentRegistry::Register<Home>();
  ComponentRegistry::Register<NextLevel>();
  ComponentRegistry::Register<YesToQuit>();
  ComponentRegistry::Register<HomeQuit>();
  // Registered under a string as well, so that the method can be found by name; the string is
  // separate from the C++ name and does not follow a rename.
  ComponentRegistry::RegisterMethod<ContinueTimer>("MakeContinue", &ContinueTimer::MakeContinue);

  // ContinueTimer keeps no static instance, so the dump gets a function that searches the current
  // world, while the two managers below pass their Instance references.
  StateDump::RegisterComponent("ContinueTimer", &ContinueTimer::OnScreen);
  StateDump::RegisterInstance("GameManager", GameManager::Instance);
  StateDump::RegisterInstance("DestroyManager", DestroyManager::Instance);
  StateDump::Register("EventManager", &EventManager::ListenerCounts);
}

}  // namespace game
