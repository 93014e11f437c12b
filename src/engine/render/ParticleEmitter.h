#pragma once

#include "engine/core/Component.h"

namespace engine {

// A simple emitter of particles (a star field, say): newly emitted particles start at `startSpeed`
// world units per second. Headless it keeps its settings and emits nothing.
class ParticleEmitter : public Component {
  UPDRAFT_COMPONENT(ParticleEmitter)
 public:
  float startSpeed = 1;
  float rate = 10;  // particles per second

  void Configure(ComponentConfig& config) override;
};

}  // namespace engine
