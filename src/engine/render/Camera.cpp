#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

namespace {

// Depth first in hierarchy order, without allocating: the main camera is asked for every step.
void FindCameras(GameObject& o, Camera*& tagged, Camera*& first) {
  if (tagged || !o.ActiveInHierarchy()) return;
  if (Camera* c = o.GetComponent<Camera>(); c && c->Enabled()) {
    if (o.CompareTag("MainCamera")) {
      tagged = c;
      return;
    }
    if (!first) first = c;
  }
  for (GameObject* child : o.Children()) FindCameras(*child, tagged, first);
}

}  // namespace

Camera* Camera::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (GameObject* root : world->Roots()) FindCameras(*root, tagged, first);
  return tagged ? tagged : first;
}

float Camera::Aspect() const {
  const Vector2 s = Input::ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  const Vector2 size = Input::ScreenSize();
  const Vector2 half = HalfExtents();
  const Vector3 centre = GetTransform().Position();
  const float nx = screen.x / size.x * 2 - 1;  // -1 left .. 1 right
  const float ny = 1 - screen.y / size.y * 2;  // -1 bottom .. 1 top
  return {centre.x + nx * half.x, centre.y + ny * half.y, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = Input::ScreenSize();
  const Vector2 half = HalfExtents();
  const Vector3 centre = GetTransform().Position();
  const float nx = (world.x - centre.x) / half.x;
  const float ny = (world.y - centre.y) / half.y;
  return {(nx + 1) / 2 * size.x, (1 - ny) / 2 * size.y};
}

void Camera::Configure(ComponentConfig& config) {
  config.Field("orthographicSize", orthographicSize);
  config.Field("background", background);
}

}  // namespace engine
