#include "game/session/SessionRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/session/BackToHome.h"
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
  ComponentRegistry::Register<BackToHome>();
  ComponentRegistry::Register<YesToQuit>();
  ComponentRegistry::Register<HomeQuit>();
  ComponentRegistry::RegisterMethod<ContinueTimer>("MakeContinue", &ContinueTimer::MakeContinue);

  // The offer has no instance: it is the one on the screen, shown or not.
  engine::StateDump::Register("ContinueTimer", []() -> nlohmann::json {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    for (engine::GameObject* root : engine->GetWorld().Roots())
      if (const ContinueTimer* t = root->GetComponentInChildren<ContinueTimer>(true))
        return {{"timer", t->timer},
                {"hasBeenPressed", t->hasBeenPressed},
                {"runOnce", t->runOnce},
                {"active", t->GetGameObject().ActiveInHierarchy()}};
    return nullptr;
  });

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
