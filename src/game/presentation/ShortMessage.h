#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

// A message that says something with a sound: each time its object is switched on it plays its
// clip once on the object's own sound source (none without one). How long the message stays is
// left to a timed switch-off beside it.
class ShortMessage : public engine::Component {
  UPDRAFT_COMPONENT(ShortMessage)
 public:
  std::vector<engine::AudioClip> sound;  // {"name", "length"}: one clip

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void OnEnable() override;
};

}  // namespace game
