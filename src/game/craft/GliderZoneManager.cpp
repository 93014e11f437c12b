/*
 * Reacts to a flag that other code raises: while it is set, Update swaps the backdrop layers and
 * runs the timer down. CountDown then clears the flag, asks for the recovery and sets `once`,
 * which makes the next Update put the backdrop back.
 */
#include "game/craft/GliderZoneManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void GliderZoneManager::Configure(engine::ComponentConfig& config) {
  config.Field("fallingStars", fallingStars);
  config.Field("fallingStarsFaded", fallingStarsFaded);
  config.Field("largeFallingBlocksOfStar", largeFallingBlocksOfStar);
  config.Field("gliderZoneEffect", gliderZoneEffect);
  config.Require("coolDownTime", coolDownTime);
}

void GliderZoneManager::Awake() { engine::RegisterSingleton(Instance, *this); }

void GliderZoneManager::Start() {
  once = false;
  gliderZoneEnabled = false;
  startRecovery = false;
  // The first zone needs this: with the timer still at 0 it would end on its first frame.
  timerToCoolDown = coolDownTime;
}

void GliderZoneManager::Update() {
  if (gliderZoneEnabled) {
    // Every frame of the zone, so a layer that something else shows again is hidden again.
    if (!once) {
      DisableStars(fallingStars.Get());
      DisableStars(fallingStarsFaded.Get());
      DisableStars(largeFallingBlocksOfStar.Get());
      EnableStar(gliderZoneEffect.Get());
    }
    CountDown(engine::Time::DeltaTime());
  } else if (once) {
    EnableStar(fallingStars.Get());
    EnableStar(fallingStarsFaded.Get());
    EnableStar(largeFallingBlocksOfStar.Get());
    DisableStars(gliderZoneEffect.Get());
    once = false;
  }
}

void GliderZoneManager::CountDown(float dt) {
  timerToCoolDown -= dt;
  // Reaching 0 exactly ends the zone: a length of 1 with frames of 0.25 lasts four frames. Time
  // beyond the end is dropped, as the timer restarts from the full length.
  if (timerToCoolDown > 0) return;
  gliderZoneEnabled = false;
  startRecovery = true;
  once = true;
  timerToCoolDown = coolDownTime;
}

// The test covers the parents as well, so a layer under a switched-off parent counts as hidden and
// keeps its own setting.
void GliderZoneManager::DisableStars(engine::GameObject* layer) {
  if (layer && layer->ActiveInHierarchy()) layer->SetActive(false);
}

void GliderZoneManager::EnableStar(engine::GameObject* layer) {
  if (layer && !layer->ActiveInHierarchy()) layer->SetActive(true);
}

void GliderZoneManager::Describe(nlohmann::json& out) const {
  out = {{"gliderZoneEnabled", gliderZoneEnabled},
         {"startRecovery", startRecovery},
         {"once", once},
         {"timerToCoolDown", timerToCoolDown}};
}

}  // namespace game
