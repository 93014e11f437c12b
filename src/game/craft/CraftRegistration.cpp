#include "game/craft/CraftRegistration.h"

namespace game {

void RegisterCraftTypes() {}

}  // namespace game
