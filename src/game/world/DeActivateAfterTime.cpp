#include "game/world/DeActivateAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void DeActivateAfterTime::Configure(engine::ComponentConfig& config) { config.Field("timer", timer); }

// Until the delay has run out the frame's Update pass need not visit it.
void DeActivateAfterTime::OnEnable() {
  activatedAt_ = engine::Time::GameTime();
  HoldUpdateUntil(activatedAt_, timer);
}

// Within the rounding of summed frame times, as the engine's timed waits: 1.2 s at 60 frames per
// second is 72 frames, not 73.
void DeActivateAfterTime::Update() {
  if (engine::Time::HasElapsed(engine::Time::GameTime() - activatedAt_, timer)) GetGameObject().SetActive(false);
}

}  // namespace game
