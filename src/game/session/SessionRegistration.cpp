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
  ComponentRegistry::Register<GameManager>();
  ComponentRegistry::Register<DestroyManager>();
  ComponentRegistry::Register<EventManager>();
  ComponentRegistry::Register<SplashScreen>();
  ComponentRegistry::Register<TapToStart>();

  engine::StateDump::Register("GameManager", []() -> nlohmann::json {
    const GameManager* gm = GameManager::Instance.Get();
    if (!gm) return nullptr;
    return {{"hasGameStarted", gm->hasGameStarted},
            {"isGameOver", gm->isGameOver},
            {"isContinuing", gm->isContinuing},
            {"setOnce", gm->setOnce},
            {"once", gm->once},
            {"runTwice", gm->runTwice},
            {"levelCompletePanel", engine::StateDump::Panel(gm->levelCompletePanel)},
            {"gameOverPanel", engine::StateDump::Panel(gm->gameOverPanel)},
            {"continuePanel", engine::StateDump::Panel(gm->continuePanel)}};
  });
  engine::StateDump::Register("DestroyManager", []() -> nlohmann::json {
    const DestroyManager* dm = DestroyManager::Instance.Get();
    if (!dm) return nullptr;
    return {{"isDestroyed", dm->isDestroyed}};
  });
  // The hub is static, so it is always reported.
  engine::StateDump::Register("EventManager", []() -> nlohmann::json {
    return {{"OnChallengeCompleted", EventManager::OnChallengeCompleted.Count()},
            {"OnLevelCompleted", EventManager::OnLevelCompleted.Count()},
            {"OnPowerUpHit", EventManager::OnPowerUpHit.Count()},
            {"OnMissileHit", EventManager::OnMissileHit.Count()}};
  });
}

}  // namespace game
