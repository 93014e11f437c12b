#pragma once

#include "engine/ui/Pressable.h"
#include "game/session/Home.h"

namespace game {

// Goes on to the next level, which the session controller has already stored: the same reload as
// `Home`.
class NextLevel : public engine::Pressable {
  UPDRAFT_COMPONENT(NextLevel)
 public:
  void OnPress() override { Home::ReloadActiveScreen(); }
};

}  // namespace game
