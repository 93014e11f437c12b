#pragma once

#include "engine/core/Component.h"
#include "game/session/Home.h"

namespace game {

// Goes on to the next level, which the session controller has already stored: the same reload as
// `Home`.
class NextLevel : public engine::Component {
  UPDRAFT_COMPONENT(NextLevel)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { Home::ReloadActiveScreen(); }
};

}  // namespace game
