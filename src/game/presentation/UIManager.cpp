/*
 * Drives the game screen's widgets from two sides. Update polls the game manager and enforces the
 * flight layout, while calls through the ChallengeBoard interface show banners, hand out the panel
 * texts and pay rewards. A reward passes through SetCoinAddEffectText to the gold account and on
 * to ShowCoinAddEffectText, which starts a timed hide. coinEffectHide_ holds that sequence's
 * handle, so a newer reward can replace the wait.
 */
#include "game/presentation/UIManager.h"

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/challenges/Challenges.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"

namespace game {
namespace {

template <class W>
engine::GameObject* ObjectOf(const engine::ComponentRef<W>& widget) {
  // An unset widget gives nullptr, which EnableGO and DisableGO accept, so callers can pass the
  // result on untested.
  W* w = widget.Get();
  return w ? &w->GetGameObject() : nullptr;
}

template <class W>
nlohmann::json WidgetState(const engine::ComponentRef<W>& widget) {
  const W* w = widget.Get();
  // Dumped as JSON null, which tells an unset widget from a hidden one with "visible" false.
  if (!w) return nullptr;
  nlohmann::json out = {{"visible", w->GetGameObject().ActiveInHierarchy()}};
  // Decided at compile time, because the template also serves images, for which the text access
  // need not compile.
  if constexpr (std::is_same_v<W, engine::Text>) out["text"] = w->text;
  return out;
}

}  // namespace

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
  config.Field("challengeText", challengeText);
  config.Field("challengeTextImg", challengeTextImg);
  config.Field("completedChallengeText", completedChallengeText);
  config.Field("completedChallengeTextImg", completedChallengeTextImg);
  config.Field("currentChallengePanelText", currentChallengePanelText);
  config.Field("currentChallengeCountText", currentChallengeCountText);
  config.Field("challengeDoneVsLeft", challengeDoneVsLeft);
  config.Field("coinAddEffect", coinAddEffect);
  config.Field("coinInactiveTimer", coinInactiveTimer);
}

void UIManager::Awake() {
  // Current is set only by the manager that registers, so a rejected copy does not take over the
  // board.
  if (engine::RegisterSingleton(Instance, *this)) Current.Set(this);
}

void UIManager::EnableGO(engine::GameObject* object) {
  if (object && !object->ActiveInHierarchy()) object->SetActive(true);
}

void UIManager::DisableGO(engine::GameObject* object) {
  // An object already hidden by its parent keeps its own switch on, so it would reappear with the
  // parent.
  if (object && object->ActiveInHierarchy()) object->SetActive(false);
}

// The game-start switch: nothing is touched before the start tap (nor in the short wait after a
// granted continue); from then on the flight layout is put back every frame, whatever else happens,
// with the pause button only while the run can still go on.
void UIManager::Update() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->hasGameStarted) return;
  DisableGO(titleText.Get());
  DisableGO(holdToFlyTxt.Get());
  DisableGO(moveToGlideText.Get());
  DisableGO(settingsButton.Get());
  if (gm->RunCanGoOn()) EnableGO(pauseButton.Get());
  else DisableGO(pauseButton.Get());
  DisableGO(skinsButton.Get());
  EnableGO(distanceCoveredTxt.Get());
  DisableGO(tutHand.Get());
  DisableGO(tutHand2.Get());
}

ChallengeBoard::PanelTexts UIManager::ChallengePanelTexts() const {
  // Each pointer is null when its widget is unset, so whoever writes the texts must test them one
  // by one.
  return {currentChallengePanelText.Get(), currentChallengeCountText.Get(), challengeDoneVsLeft.Get()};
}

void UIManager::ShowCurrentChallenge(const Challenges& activeChallenge) {
  engine::Text* text = challengeText.Get();
  if (!text || !challengeTextImg) return;
  // Written before the banner is switched on, so it does not appear with the previous challenge's
  // name.
  text->text = activeChallenge.m_nameOfChallenge;
  EnableGO(ObjectOf(challengeTextImg));
}

void UIManager::ShowCompletedChallenge(const Challenges& activeChallenge) {
  engine::Text* text = completedChallengeText.Get();
  if (!text || !completedChallengeTextImg) return;
  text->text = activeChallenge.m_nameOfChallenge;
  // Goes out after the text is set but before the banner is switched on, so a handler must not
  // count on the banner being visible.
  EventManager::OnChallengeCompletedM();
  EnableGO(ObjectOf(completedChallengeTextImg));
}

void UIManager::SetCoinAddEffectText(std::int32_t amountToAdd) {
  // Only the latest amount is shown: rewards of 50 and then 20 inside the window read "+20",
  // though both are credited.
  if (engine::Text* effect = coinAddEffect.Get()) effect->text = "+" + std::to_string(amountToAdd);
  // Without a gold account there is nothing to pay into; the effect still shows.
  if (CoinAccountsManager* account = CoinAccountsManager::Instance.Get()) account->Credit(amountToAdd);
  ShowCoinAddEffectText();
}

void UIManager::ShowCoinAddEffectText() {
  // The older hide must be stopped first. With a 0.5 s timer and rewards at 0 and 0.4 s, it would
  // hide the effect at 0.5 s; restarted, the effect stays until about 0.9 s.
  if (coinEffectHide_ != 0) StopSequence(coinEffectHide_);
  coinEffectHide_ = 0;
  if (engine::GameObject* effect = ObjectOf(coinAddEffect)) effect->SetActive(true);
  coinEffectHide_ = StartSequence(SetCoinEffectInactive());
}

engine::Sequence UIManager::SetCoinEffectInactive() {
  co_await engine::WaitForSeconds{coinInactiveTimer};
  if (engine::GameObject* effect = ObjectOf(coinAddEffect)) effect->SetActive(false);
  // Marks the wait as over, so the next reward does not try to stop a finished sequence.
  coinEffectHide_ = 0;
}

// coinEffectHidePending can be true with no effect widget set, since the timed hide is started
// either way.
void UIManager::Describe(nlohmann::json& out) const {
  out = {{"challengeText", WidgetState(challengeText)},
         {"challengeTextImg", WidgetState(challengeTextImg)},
         {"completedChallengeText", WidgetState(completedChallengeText)},
         {"completedChallengeTextImg", WidgetState(completedChallengeTextImg)},
         {"currentChallengePanelText", WidgetState(currentChallengePanelText)},
         {"currentChallengeCountText", WidgetState(currentChallengeCountText)},
         {"challengeDoneVsLeft", WidgetState(challengeDoneVsLeft)},
         {"coinAddEffect", WidgetState(coinAddEffect)},
         {"coinInactiveTimer", coinInactiveTimer},
         {"coinEffectHidePending", coinEffectHide_ != 0}};
}

}  // namespace game
