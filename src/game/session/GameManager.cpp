/*
 * Turns the run's flags into panels, saved counts and delayed steps. Other components set the
 * flags, and Update reads them every frame together with the crash flag of DestroyManager and the
 * completion state of LevelGoal. Delayed steps run as sequences that set further flags for a later
 * Update to act on. Because Update sees the same flag for many frames, the one-time reactions are
 * guarded by latches.
 */
#include "game/session/GameManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "game/save/PrefKeys.h"
#include "game/session/DestroyManager.h"
#include "game/session/LevelGoal.h"
#include "game/session/PauseButton.h"

namespace game {
namespace {

bool IsVisible(const engine::ObjectRef& panel) {
  const engine::GameObject* o = panel.Get();
  return o && o->ActiveInHierarchy();
}

void Show(const engine::ObjectRef& panel) {
  if (engine::GameObject* o = panel.Get()) o->SetActive(true);
}

void HideIfVisible(const engine::ObjectRef& panel) {
  if (IsVisible(panel)) panel.Get()->SetActive(false);
}

}  // namespace

void GameManager::Configure(engine::ComponentConfig& config) {
  config.Field("levelCompletePanel", levelCompletePanel);
  config.Field("gameOverPanel", gameOverPanel);
  config.Field("continuePanel", continuePanel);
}

void GameManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  // Also in the duplicate case, which is harmless: its object is already gone.
  hasGameStarted = false;
  isGameOver = false;
  isContinuing = false;
  setOnce = false;
  once = false;
}

bool GameManager::RunInFlight() const {
  const DestroyManager* destroy = DestroyManager::Instance.Get();
  const LevelGoal* level = LevelGoal::Current.Get();
  // A missing DestroyManager counts as not crashed, and a missing level as not complete.
  return hasGameStarted && !isGameOver && !(destroy && destroy->isDestroyed) && !(level && level->IsLevelComplete());
}

bool GameManager::RunCanGoOn() const {
  const LevelGoal* level = LevelGoal::Current.Get();
  return (hasGameStarted || isContinuing) && !isGameOver && !(level && level->IsLevelComplete());
}

void GameManager::PauseForAbsence() {
  if (!RunInFlight()) return;
  PauseButton* button = nullptr;
  GetGameObject().GetWorld().ForEach<PauseButton>([&](PauseButton& b) {
    button = &b;
    return false;
  });
  // With the pause panel already up there is nothing to do, so losing the focus and being
  // minimised together pause once.
  if (button && !IsVisible(button->pausePanel)) button->PauseGame();
}

void GameManager::Update() {
  // The four blocks run in order within one frame, so one frame can pass through several.
  DestroyManager* destroy = DestroyManager::Instance.Get();

  // 1. Crash reaction.
  if (destroy && destroy->isDestroyed) {
    // isDestroyed stays set while the offer is open, so without this latch a new sequence would
    // start every frame.
    if (!once) {
      StartSequence(ShowContinuePanel());
      once = true;
    }
    // A crash after a continue finds once already set, so no second offer appears and only this
    // branch runs.
    if (runTwice) {
      StartSequence(GameIsOver());
      runTwice = false;
    }
  }

  // 2. Continue.
  if (isContinuing) {
    isGameOver = false;
    // Clearing isDestroyed also makes this block run once per continue: isContinuing stays set
    // until Wait ends, but the next frame no longer starts another Wait. runTwice is set after the
    // crash block has run, so it applies only to a later crash.
    if (destroy && destroy->isDestroyed) {
      destroy->isDestroyed = false;
      HideIfVisible(continuePanel);
      runTwice = true;
      StartSequence(Wait());
    }
  }

  // 3. Level complete. While the level stays complete, a hidden panel is shown again and the level
  // raised again.
  if (LevelGoal* level = LevelGoal::Current.Get();
      level && level->IsLevelComplete() && levelCompletePanel.Get() && !IsVisible(levelCompletePanel)) {
    Show(levelCompletePanel);
    level->AdvanceLevel();
  }

  // 4. Game over: the death is counted once per run, however long the run stays over.
  if (isGameOver) {
    HideIfVisible(continuePanel);
    if (gameOverPanel.Get() && !IsVisible(gameOverPanel)) Show(gameOverPanel);
    if (!setOnce) {
      using PrefKeys::DeathCount;
      // The first death finds no key and stores 1; with 4 stored, the next one stores 5.
      engine::Prefs::SetInt(DeathCount, engine::Prefs::HasKey(DeathCount) ? engine::Prefs::GetInt(DeathCount) + 1 : 1);
      setOnce = true;
    }
  }
}

engine::Sequence GameManager::ShowContinuePanel() {
  co_await engine::WaitForSeconds(0.05f);
  if (continuePanel.Get() && !IsVisible(continuePanel)) Show(continuePanel);
}

// Setting isGameOver is enough to finish the run: block 4 of Update then shows the panel and
// counts the death.
engine::Sequence GameManager::GameIsOver() {
  co_await engine::WaitForSeconds(0.5f);
  HideIfVisible(continuePanel);
  isGameOver = true;
}

// Both flags change in the same step, so IsPreStart does not become true in between and the back
// key does not offer to quit.
engine::Sequence GameManager::Wait() {
  co_await engine::WaitForSeconds(0.05f);
  hasGameStarted = true;
  isContinuing = false;
}

void GameManager::Describe(nlohmann::json& out) const {
  out = {{"hasGameStarted", hasGameStarted},
         {"isGameOver", isGameOver},
         {"isContinuing", isContinuing},
         {"setOnce", setOnce},
         {"once", once},
         {"runTwice", runTwice},
         {"levelCompletePanel", engine::StateDump::Panel(levelCompletePanel)},
         {"gameOverPanel", engine::StateDump::Panel(gameOverPanel)},
         {"continuePanel", engine::StateDump::Panel(continuePanel)}};
}

}  // namespace game
