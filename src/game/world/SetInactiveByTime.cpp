/*
 * Starts a timed sequence on the first frame that waits and then deactivates the object, with the
 * delay read from configuration.
 */
#include "game/world/SetInactiveByTime.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void SetInactiveByTime::Configure(engine::ComponentConfig& config) { config.Field("timeToInactive", timeToInactive); }

void SetInactiveByTime::Start() { StartSequence(SwitchOffLater()); }

engine::Sequence SetInactiveByTime::SwitchOffLater() {
  co_await engine::WaitForSeconds(timeToInactive);
  GetGameObject().SetActive(false);
}

}  // namespace game
