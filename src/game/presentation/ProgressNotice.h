#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Tells the player, once per program run, that progress is not being saved (a data directory that
// cannot be written, a save that failed): the first time the storage reports it, the panel shows
// with the reason, for `seconds` of unscaled time (a pause does not hold it up) or until a close
// control on it hides it. It sits on an object that stays active; the panel is its own.
class ProgressNotice : public engine::Component {
  UPDRAFT_COMPONENT(ProgressNotice)
 public:
  static constexpr const char* kHeadline = "Progress is not being saved";

  engine::ObjectRef panel;
  engine::ComponentRef<engine::Text> reasonText;
  float seconds = 8;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;

 private:
  double shownAt_ = -1;  // unscaled clock when shown; negative while not
};

}  // namespace game
