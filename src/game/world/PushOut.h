#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

// The push-out step of the craft and of the world's self-righting objects (booster, homing
// missile, crushing wall): when `own` overlaps `other`, `self` moves by the translation that ends
// the overlap; the other object never moves.
class PushOut {
 public:
  struct Result {
    engine::ColliderDistance2D separation;
    engine::Vector2 translation{};  // zero unless the two overlapped
  };

  // Measures and moves at once.
  static Result Apply(engine::GameObject& self, const engine::Collider2D& own, const engine::Collider2D& other);

  // The two halves, for a caller that must measure while its collider still takes part in queries
  // (a missile that switches itself off first and is pushed out afterwards).
  static Result Measure(const engine::Collider2D& own, const engine::Collider2D& other);
  static void Move(engine::GameObject& self, const Result& result);
};

}  // namespace game
