/*
 * Gives the engine a maker that builds a new pilot on each call.
 */
#include "game/autopilot/AutopilotRegistration.h"

#include "game/autopilot/Autopilot.h"

namespace game {

void RegisterAutopilot() {
  engine::Pilot::SetMaker([] { return std::make_unique<Autopilot>(); });
}

}  // namespace game
