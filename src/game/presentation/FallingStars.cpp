/*
 * Configuration side of the star field, with one field looked up by name.
 */
#include "game/presentation/FallingStars.h"

#include "engine/scene/ComponentConfig.h"

namespace game {

void FallingStars::Configure(engine::ComponentConfig& config) { config.Field("startSpeed", startSpeed); }

}  // namespace game
