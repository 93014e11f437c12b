#pragma once

namespace game {

// The network play classes, their connect button method and their dump sections.
void RegisterNetTypes();

}  // namespace game
