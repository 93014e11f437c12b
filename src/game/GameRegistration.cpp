#include "game/GameRegistration.h"

#include "game/craft/CraftRegistration.h"
#include "game/net/NetRegistration.h"
#include "game/progress/ProgressRegistration.h"
#include "game/session/SessionRegistration.h"
#include "game/world/WorldRegistration.h"

namespace game {

void RegisterGame() {
  RegisterSessionTypes();
  RegisterProgressTypes();
  RegisterCraftTypes();
  RegisterWorldTypes();
  RegisterNetTypes();
}

}  // namespace game
