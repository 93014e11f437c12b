#pragma once

#include "game/progress/gliders/Glider.h"

namespace game {

// A holder of one glider reference. Nothing uses it.
struct GliderWrapper {
  const Glider* wrappedItem = nullptr;
  GliderWrapper() = default;
  explicit GliderWrapper(const Glider& item) : wrappedItem(&item) {}
};

}  // namespace game
