#include "game/world/WorldRegistration.h"

namespace game {

void RegisterWorldTypes() {}

}  // namespace game
