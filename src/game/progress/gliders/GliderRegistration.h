#pragma once

namespace game {

// The glider catalogue's components, the equipped glider, the notice, the reset and their dump
// sections.
void RegisterGliderTypes();

}  // namespace game
