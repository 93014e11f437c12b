#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class Engine;

// Plays in the player's place (--autoplay): before each displayed frame it looks at the game and adds
// the pointer events a finger would make. The engine knows no pilot of its own; the game supplies one.
class Pilot {
 public:
  virtual ~Pilot() = default;
  virtual void BeforeFrame(Engine& engine, std::vector<InputEvent>& events) = 0;
  // The pilot has nothing more to do; a headless run of no set length ends then.
  virtual bool Done() const = 0;

  using Maker = std::function<std::unique_ptr<Pilot>()>;
  static void SetMaker(Maker maker);
  // A new pilot, or null when the game supplies none.
  static std::unique_ptr<Pilot> Make();
};

}  // namespace engine
