#pragma once

#include <cstdint>

namespace engine {
class World;
}

namespace game {

class GoldSelfDestruct;

// The gold-against-obstacle look of a frame, made once for all the gold pieces of a world instead of
// a query for each: the first piece to update in a frame runs it, and every live piece then knows
// whether it sits inside an obstacle.
class GoldHazardPass {
 public:
  // OnEnable / OnDisable of a piece: the pass looks at the pieces joined.
  static void Join(GoldSelfDestruct& piece);
  static void Leave(GoldSelfDestruct& piece);
  // Tells every joined piece of `world` whether an obstacle overlaps its collider now (never, for a
  // piece without one), noting `frame` as the time of the look.
  static void Run(const engine::World& world, std::uint64_t frame);
};

}  // namespace game
