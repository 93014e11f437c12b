/*
 * Sets its object to the camera position plus the offset; while no camera is registered the object
 * stays where it was.
 */
#include "game/world/OffsetFromCamera.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/CourseCamera.h"

namespace game {

void OffsetFromCamera::Configure(engine::ComponentConfig& config) { config.Field("offset", offset); }

void OffsetFromCamera::Follow() {
  if (!CourseCamera::Current) return;
  GetTransform().SetPosition(CourseCamera::CamPos + offset);
}

}  // namespace game
