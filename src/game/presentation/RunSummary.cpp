/*
 * Takes the saved best distance as a baseline on the first frame, then checks the two end panels
 * and the saved best on each later frame. A panel's gold line is refreshed while it shows, and
 * once a panel shows with the best above the baseline, that panel's badge is lit. The badge is
 * kept in celebrated_, which both drives the flash and blocks a second celebration.
 */
#include "game/presentation/RunSummary.h"

#include <cmath>
#include <string>

#include "engine/runtime/StateDump.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/presentation/SoundFXManager.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/save/PrefKeys.h"

namespace game {
namespace {

std::int32_t Best() { return engine::Prefs::GetInt(PrefKeys::Distance, 0); }

// Null counts as not showing, so an unset widget can be passed straight in.
bool Shows(const engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

// The alpha of the badge's images and texts, all of them opaque in the screen's data.
void SetBadgeAlpha(engine::GameObject& badge, float alpha) {
  // The alpha is overwritten, not scaled, so a translucent part added to the badge would end up
  // opaque.
  if (auto* image = badge.GetComponent<engine::Image>()) image->color.a = alpha;
  if (auto* text = badge.GetComponent<engine::Text>()) text->color.a = alpha;
  for (engine::GameObject* child : badge.Children()) SetBadgeAlpha(*child, alpha);
}

}  // namespace

void RunSummary::Configure(engine::ComponentConfig& config) {
  config.Field("startBest", startBest);
  config.Field("gameOverGold", gameOverGold);
  config.Field("levelCompleteGold", levelCompleteGold);
  config.Field("gameOverBest", gameOverBest);
  config.Field("levelCompleteBest", levelCompleteBest);
  config.Field("newBestSound", newBestSound);
  config.Field("flashSeconds", flashSeconds);
}

void RunSummary::Awake() { engine::RegisterSingleton(Instance, *this); }

void RunSummary::Start() {
  bestBefore_ = Best();
  if (engine::Text* line = startBest.Get()) {
    line->text = "Best: " + std::to_string(bestBefore_) + " M";
    line->GetGameObject().SetActive(bestBefore_ > 0);
  }
}

void RunSummary::Update() {
  // Both lines are refreshed before a badge is chosen; if both panels show, the game-over badge
  // wins.
  const bool over = ShowGold(gameOverGold.Get());
  const bool complete = ShowGold(levelCompleteGold.Get());
  // A distance that only equals the old best does not count: with 250 before, 250 shows nothing
  // and 251 does.
  if (!celebrated_.Get() && Best() > bestBefore_) {
    if (over) Celebrate(gameOverBest.Get());
    else if (complete) Celebrate(levelCompleteBest.Get());
  }
  Flash();
}

bool RunSummary::ShowGold(engine::Text* line) {
  if (!Shows(line)) return false;
  const CoinAccountsManager* account = CoinAccountsManager::Instance.Get();
  const std::int32_t gold = account ? account->currentGold : 0;
  // Rebuilt only when the number changes: a frame that changes nothing allocates nothing.
  if (gold != goldShown_ || line->text.empty()) {
    line->text = "Gold this run: " + std::to_string(gold);
    // Starts at -1, so the first line shown is written even when the gold is 0.
    goldShown_ = gold;
  }
  return true;
}

void RunSummary::Celebrate(engine::GameObject* badge) {
  // Returning before celebrated_ is set means no sound either, and Update tries again on the next
  // frame.
  if (!badge) return;
  badge->SetActive(true);
  celebrated_ = badge;
  celebratedAt_ = engine::Time::GameTime();
  const SoundFXManager* sfx = SoundFXManager::Instance.Get();
  engine::AudioSource* source = sfx ? sfx->SFXAudio() : nullptr;
  if (const engine::AudioClip* clip = sfx ? sfx->Clip(newBestSound) : nullptr; clip && source) {
    // The shared source may still carry the gold sound's half volume and random pitch, so both are
    // reset.
    source->volume = 1;
    source->pitch = 1;
    source->PlayOneShot(*clip);
  }
}

// The badge flashes in, quickly at first and slowing, then stays lit.
void RunSummary::Flash() {
  engine::GameObject* badge = celebrated_.Get();
  if (!badge) return;
  const float t = static_cast<float>(engine::Time::GameTime() - celebratedAt_);
  // Testing this first also keeps a flashSeconds of 0 away from the division below.
  if (t >= flashSeconds) {
    SetBadgeAlpha(*badge, 1);
    return;
  }
  const float fade = t / flashSeconds;
  // The dips come about 0.35 s apart and grow shallower: alpha starts at 0.3, and halfway through,
  // with fade at 0.5, it cannot fall below 0.65.
  SetBadgeAlpha(*badge, 1 - (1 - fade) * 0.7f * std::fabs(std::cos(t * 9)));
}

// newBest tells that a badge was lit: a best raised while no panel shows still reads false.
void RunSummary::Describe(nlohmann::json& out) const {
  const engine::GameObject* badge = celebrated_.Get();
  out = {{"bestBefore", bestBefore_},
         {"newBest", badge != nullptr},
         {"newBestBadge", badge ? nlohmann::json(badge->Name()) : nlohmann::json(nullptr)}};
}

}  // namespace game
