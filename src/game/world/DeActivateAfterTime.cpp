#include "game/world/DeActivateAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

namespace {
// Summed frame times round: 1.2 s at 60 frames per second is 72 frames, not 73. The same margin
// as the engine's timed waits.
constexpr double kTolerance = 1e-4;
}  // namespace

void DeActivateAfterTime::Configure(engine::ComponentConfig& config) { config.Field("timer", timer); }

void DeActivateAfterTime::OnEnable() { activatedAt_ = engine::Time::GameTime(); }

void DeActivateAfterTime::Update() {
  if (engine::Time::GameTime() - activatedAt_ >= static_cast<double>(timer) - kTolerance) GetGameObject().SetActive(false);
}

}  // namespace game
