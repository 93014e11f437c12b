#pragma once

#include "engine/core/Component.h"
#include <string>

#include "engine/core/Sequence.h"

namespace game {

// The rate button's click: a moment later it opens the game's page in the store and remembers, in
// the key "HasRated", that the player has rated (whether or not the store opened).
class RateUs : public engine::Component {
  UPDRAFT_COMPONENT(RateUs)
 public:
  float timer = 0.01f;  // seconds of scaled time before the store page opens

  // "market://details?id=" and the store package identifier of the build.
  static std::string StoreLink();
  void Rate();

 private:
  engine::Sequence OpenStore();
};

}  // namespace game
