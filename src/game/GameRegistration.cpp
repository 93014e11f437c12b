#include "game/GameRegistration.h"

#include "game/autopilot/AutopilotRegistration.h"
#include "game/craft/CraftRegistration.h"
#include "game/progress/ProgressRegistration.h"
#include "game/session/SessionRegistration.h"
#include "game/world/WorldRegistration.h"

namespace game {

void RegisterGame() {
  RegisterSessionTypes();
  RegisterProgressTypes();
  RegisterCraftTypes();
  RegisterWorldTypes();
  RegisterAutopilot();
}

}  // namespace game
