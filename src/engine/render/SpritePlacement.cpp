/*
 * Works out where a sprite lands on the reference screen from its object's transform and the
 * camera's view.
 */
#include "engine/render/SpritePlacement.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

SpritePlacement SpritePlacement::OnScreen(const Transform& transform, const Camera& camera, float screenHeight) {
  SpritePlacement p;
  p.origin = camera.WorldToScreenPoint(transform.Position());
  // A size of 5 on a 1280 high screen gives 1280 / 10 = 128; a size of 0 or less gives 0.
  p.unitsPerWorld = camera.orthographicSize > 0 ? screenHeight / (2 * camera.orthographicSize) : 0;
  const Vector3 scale = transform.LossyScale();
  p.scale = {scale.x, scale.y};
  p.turnDegrees = transform.RotationZ();
  return p;
}

}  // namespace engine
