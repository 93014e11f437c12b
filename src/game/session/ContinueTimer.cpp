/*
 * Runs the continue offer by polling. Each frame it advances the countdown, reads the pressed
 * flags of its two buttons and the flags of AdManager, and writes the outcome into GameManager's
 * run flags. It shows no other panel itself: GameManager's own update turns those flags into the
 * game-over panel or the continued run.
 */
#include "game/session/ContinueTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/ads/AdManager.h"
#include "game/session/Craft.h"
#include "game/session/ContinueButton.h"
#include "game/session/GameManager.h"
#include "game/session/NotNow.h"

namespace game {
namespace {

// isContinuing has to be cleared along with setting isGameOver: while it is set, GameManager's
// update puts isGameOver back to false.
void EndTheRun() {
  if (GameManager* gm = GameManager::Instance.Get()) {
    gm->isGameOver = true;
    gm->isContinuing = false;
  }
}

}  // namespace

void ContinueTimer::Configure(engine::ComponentConfig& config) {
  config.Field("continueTimerSlider", continueTimerSlider);
  config.Field("timer", timer);
  config.Field("continueButton", continueButton);
  if (!config.Has("notNowBtn"))
    config.Fail("notNowBtn", "the continue offer needs its decline button: after a press of continue only a decline ends it");
  config.Field("notNowBtn", notNowBtn);
}

// The offer's object becomes active for the first time when the session controller shows the
// continue panel.
void ContinueTimer::Awake() {
  AdManager* ads = AdManager::Instance.Get();
  // Without an AdManager this check is skipped, so the offer opens and its countdown runs as
  // usual.
  if (ads && !ads->hasRewardedLoaded) {
    GetGameObject().SetActive(false);
    if (GameManager* gm = GameManager::Instance.Get(); gm && !gm->isGameOver) gm->isGameOver = true;
  }
}

void ContinueTimer::Start() {
  // The configured duration becomes the bar's full length here, before Update starts to lower
  // timer.
  if (engine::Slider* slider = continueTimerSlider.Get()) slider->maxValue = timer;
}

void ContinueTimer::Update() {
  if (!hasBeenPressed) timer -= engine::Time::DeltaTime();
  if (engine::Slider* slider = continueTimerSlider.Get()) slider->SetValue(timer);
  // With timer at 0.01 and a frame of 0.016 seconds, timer becomes -0.006, the run ends and timer
  // is put back to 0. Once continue has been pressed, timer stays above 0 and this branch is not
  // reached.
  if (timer <= 0) {
    EndTheRun();
    timer = 0;
  }
  if (const NotNow* decline = notNowBtn.Get(); decline && decline->isPressed && GameManager::Instance) EndTheRun();
  // A run that is over, by the countdown or the decline above, buys nothing: an advertisement
  // started now would play over the game-over panel for no continue.
  const GameManager* session = GameManager::Instance.Get();
  // Read after both endings above, so a decline in the same frame as a press of continue wins.
  const bool runOver = session && session->isGameOver;
  if (ContinueButton* button = continueButton.Get();
      !runOver && button && button->GetGameObject().ActiveInHierarchy() && button->isPressed) {
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowRewardBasedVideo();
    // Clearing the flag makes one press ask for one advertisement, though this code runs every
    // frame.
    button->isPressed = false;
    hasBeenPressed = true;
  }
  // hasWatched is polled, not delivered as a call, so runOnce keeps the continue from being
  // granted again.
  if (const AdManager* ads = AdManager::Instance.Get(); ads && ads->hasWatched && !runOnce) MakeContinue();
}

void ContinueTimer::Describe(nlohmann::json& out) const {
  const NotNow* decline = notNowBtn.Get();
  const ContinueButton* button = continueButton.Get();
  out = {{"timer", timer},
         {"hasBeenPressed", hasBeenPressed},
         {"runOnce", runOnce},
         {"active", GetGameObject().ActiveInHierarchy()},
         {"continuePressed", button && button->isPressed},
         {"notNowPressed", decline && decline->isPressed}};
}

const ContinueTimer* ContinueTimer::OnScreen() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  for (engine::GameObject* root : world->Roots())
    if (const ContinueTimer* t = root->GetComponentInChildren<ContinueTimer>(true)) return t;
  return nullptr;
}

// Only sets flags: GameManager's update sees isContinuing, clears the crash and starts Wait, which
// sets hasGameStarted again.
void ContinueTimer::MakeContinue() {
  if (GameManager* gm = GameManager::Instance.Get()) {
    gm->isContinuing = true;
    gm->hasGameStarted = false;
    gm->isGameOver = false;
  }
  if (Craft* ship = Craft::Current.Get()) ship->SetRespawn(true);
  GetGameObject().SetActive(false);
  runOnce = true;
}

}  // namespace game
