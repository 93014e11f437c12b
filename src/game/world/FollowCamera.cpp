/*
 * Places its object at the camera's position plus the configured offset; without a CameraFollow
 * instance the object stays where it is.
 */
#include "game/world/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/CameraFollow.h"

namespace game {

void FollowCamera::Configure(engine::ComponentConfig& config) { config.Field("offset", offset); }

void FollowCamera::Follow() {
  if (!CameraFollow::Instance) return;
  GetTransform().SetPosition(CameraFollow::CamPos + offset);
}

}  // namespace game
