#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A body for the one controller driven by a velocity: each physics step it moves its object by
// velocity * step in world space (no forces, no contacts).
class Rigidbody2D : public Component {
  UPDRAFT_COMPONENT(Rigidbody2D)
 public:
  Vector2 velocity{};  // world units per second

  // Reads "velocity" from data.
  void Configure(ComponentConfig& config) override;

 protected:
  void FixedUpdate() override;
};

}  // namespace engine
