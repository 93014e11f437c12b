/*
 * Writes the player's name into its label each frame and moves the label to the player's place on
 * the screen.
 */
#include "game/net/NetworkPlayerManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void NetworkPlayerManager::Configure(engine::ComponentConfig& config) { config.Field("nameLabel", nameLabel); }

void NetworkPlayerManager::Update() {
  engine::Text* label = nameLabel.Get();
  const engine::Camera* camera = engine::Camera::Main();
  if (!label || !camera) return;
  label->text = username.size() > kMaxLabelLength ? username.substr(0, kMaxLabelLength) : username;
  const engine::Vector2 at = camera->WorldToScreenPoint(GetTransform().Position());
  // Half the width centres the label: 100 wide at 400, x becomes 350.
  label->x = at.x - label->width / 2;
  label->y = at.y + label->height / 2;
}

}  // namespace game
