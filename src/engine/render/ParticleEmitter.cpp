#include "engine/render/ParticleEmitter.h"

#include "engine/scene/ComponentConfig.h"

namespace engine {

void ParticleEmitter::Configure(ComponentConfig& config) {
  config.Field("startSpeed", startSpeed);
  config.Field("rate", rate);
}

}  // namespace engine
