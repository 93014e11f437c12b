/*
 * Lowers its object each frame by `speed` times the frame time: at speed 6, half a second takes it
 * down 3 units.
 */
#include "game/world/MissileMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void MissileMove::Configure(engine::ComponentConfig& config) { config.Field("speed", speed); }

void MissileMove::Update() {
  engine::Transform& t = GetTransform();
  engine::Vector3 p = t.Position();
  p.y -= speed * engine::Time::DeltaTime();
  t.SetPosition(p);
}

}  // namespace game
