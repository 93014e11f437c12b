/*
 * Sets its object to the camera's position plus the configured offset, and leaves it in place
 * while no CameraFollow instance exists.
 */
#include "game/world/OffsetFromCamera.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/CameraFollow.h"

namespace game {

void OffsetFromCamera::Configure(engine::ComponentConfig& config) { config.Field("offset", offset); }

void OffsetFromCamera::Follow() {
  if (!CameraFollow::Instance) return;
  GetTransform().SetPosition(CameraFollow::CamPos + offset);
}

}  // namespace game
