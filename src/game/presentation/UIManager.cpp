#include "game/presentation/UIManager.h"

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/GameManager.h"

namespace game {

void UIManager::Configure(engine::ComponentConfig& config) {
  config.Field("titleText", titleText);
  config.Field("tutHand", tutHand);
  config.Field("tutHand2", tutHand2);
  config.Field("holdToFlyTxt", holdToFlyTxt);
  config.Field("moveToGlideText", moveToGlideText);
  config.Field("pauseButton", pauseButton);
  config.Field("settingsButton", settingsButton);
  config.Field("skinsButton", skinsButton);
  config.Field("distanceCoveredTxt", distanceCoveredTxt);
  config.Field("coinAddEffect", coinAddEffect);
  config.Field("coinInactiveTimer", coinInactiveTimer);
}

void UIManager::Describe(nlohmann::json& out) const {
  out = {{"coinInactiveTimer", coinInactiveTimer},
         {"coinAddEffect", engine::StateDump::Panel(coinAddEffect)},
         {"coinEffectHidePending", coinEffectHide_ != 0}};
}

void UIManager::Awake() { engine::RegisterSingleton(Instance, *this); }

void UIManager::DisableGO(engine::GameObject* go) {
  if (go && go->ActiveInHierarchy()) go->SetActive(false);
}

void UIManager::EnableGO(engine::GameObject* go) {
  if (go && !go->ActiveInHierarchy()) go->SetActive(true);
}

// The game-start switch: nothing is touched before the start tap (nor in the short wait after a
// granted continue); from then on the flight layout is put back every frame, whatever else happens.
void UIManager::Update() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->hasGameStarted) return;
  DisableGO(titleText.Get());
  DisableGO(holdToFlyTxt.Get());
  DisableGO(moveToGlideText.Get());
  DisableGO(settingsButton.Get());
  EnableGO(pauseButton.Get());
  DisableGO(skinsButton.Get());
  EnableGO(distanceCoveredTxt.Get());
  DisableGO(tutHand.Get());
  DisableGO(tutHand2.Get());
}

void UIManager::ShowCoinAddEffectText() {
  if (coinEffectHide_) StopSequence(coinEffectHide_);
  coinEffectHide_ = 0;
  engine::GameObject* effect = coinAddEffect.Get();
  if (!effect) return;
  effect->SetActive(true);
  coinEffectHide_ = StartSequence(SetCoinEffectInactive());
}

engine::Sequence UIManager::SetCoinEffectInactive() {
  co_await engine::WaitForSeconds{coinInactiveTimer};
  coinEffectHide_ = 0;
  if (engine::GameObject* effect = coinAddEffect.Get()) effect->SetActive(false);
}

}  // namespace game
