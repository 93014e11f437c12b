/*
 * Lets the component's data set whether the button starts pressed.
 */
#include "game/progress/gliders/BuyBtn.h"

#include "engine/scene/ComponentConfig.h"

namespace game {

void BuyBtn::Configure(engine::ComponentConfig& config) { config.Field("isPressed", isPressed); }

}  // namespace game
