#pragma once

namespace game {

// The challenge chain's components, the HUD's challenge half and their dump sections.
void RegisterChallengeTypes();

}  // namespace game
