#pragma once

#include "game/session/GameEvent.h"

namespace session_test {

// Counts the raises of one hub event for the life of a test.
class Raises {
 public:
  explicit Raises(game::GameEvent& event) : event_(event) { event_.Subscribe(this, &Raises::Count); }
  ~Raises() { event_.Unsubscribe(this, &Raises::Count); }
  Raises(const Raises&) = delete;
  Raises& operator=(const Raises&) = delete;
  void Count() { ++n; }
  int n = 0;

 private:
  game::GameEvent& event_;
};

}  // namespace session_test
