#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

// One step of a craft sliding across towards the held finger: the craft closes the fraction
// `strafeSpeed * dt` of the sideways gap (all of it at most), keeps its height and sits at depth 0.
// Returns the finger's point in the world; without a main camera nothing moves and nothing is
// returned.
std::optional<engine::Vector3> FollowFinger(engine::Transform& craft, float strafeSpeed, float dt);

// Tells keyboard and gamepad play where the craft is on the screen, so that their touch lands on
// it: called by a craft every frame. Without a main camera it tells nothing.
void AnchorKeyboardPointer(const engine::Transform& craft);

}  // namespace game
