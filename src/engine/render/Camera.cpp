#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

namespace {

// The main camera as last found, and what it was found from. Cameras drop it whenever one of them
// becomes live or stops being live; the world's layout version covers tags, parents and builds.
struct MainCache {
  std::uint64_t worldSerial = 0;
  std::uint64_t layoutVersion = 0;
  ComponentId camera{};
  bool valid = false;
};
MainCache mainCache;

Camera* FindMain(const World& world) {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  world.ForEach<Camera>([&](Camera& c) {
    if (c.GetGameObject().CompareTag("MainCamera")) {
      tagged = &c;
      return false;
    }
    if (!first) first = &c;
    return true;
  });
  return tagged ? tagged : first;
}

}  // namespace

Camera* Camera::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  if (mainCache.valid && mainCache.worldSerial == world->Serial() && mainCache.layoutVersion == world->LayoutVersion()) {
    if (mainCache.camera.IsNull()) return nullptr;
    // A camera that never woke (an abandoned build) goes without a hook: then look again.
    if (Component* cached = world->Resolve(mainCache.camera)) return static_cast<Camera*>(cached);
  }
  Camera* found = FindMain(*world);
  mainCache = {world->Serial(), world->LayoutVersion(), found ? found->Id() : ComponentId{}, true};
  return found;
}

void Camera::DropMainCache() { mainCache.valid = false; }

void Camera::OnEnable() { DropMainCache(); }
void Camera::OnDisable() { DropMainCache(); }
void Camera::OnDestroy() { DropMainCache(); }

float Camera::Aspect() const {
  return Display::Current().Aspect();
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  const Vector2 size = Display::Current().ReferenceSize();
  const Vector2 half = HalfExtents();
  const Vector3 centre = GetTransform().Position();
  const float nx = screen.x / size.x * 2 - 1;  // -1 left .. 1 right
  const float ny = 1 - screen.y / size.y * 2;  // -1 bottom .. 1 top
  return {centre.x + nx * half.x, centre.y + ny * half.y, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = Display::Current().ReferenceSize();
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
