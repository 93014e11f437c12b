#include "engine/runtime/PointerRouter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

bool HandlesPointer(const GameObject& o) {
  return std::any_of(o.Components().begin(), o.Components().end(),
                     [](const auto& c) { return c->IsActiveAndEnabled() && c->HandlesPointer(); });
}

}  // namespace

void PointerRouter::Dispatch(World& world, const InputState& input) {
  if (input.pointerWentDown && !input.pointerCaptured) {
    target_ = {};
    GameObject* hit = nullptr;
    world.ForEach<Widget>([&](Widget& w) {
      if (w.raycastTarget && w.Contains(input.pointerPosition)) hit = &w.GetGameObject();
    });
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (!HandlesPointer(*o)) continue;
      target_ = o->Id();
      // By index: a handler may add components.
      for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component& c = *o->Components()[i];
        if (c.IsActiveAndEnabled() && c.HandlesPointer()) c.OnPointerDown();
      }
      break;
    }
  }
  // The release goes to the object that took the press, wherever the pointer is now and even if
  // the object was hidden meanwhile, so that no press flag is left set.
  if (input.pointerWentUp) {
    if (GameObject* o = world.Resolve(target_)) {
      for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component& c = *o->Components()[i];
        if (!c.IsDestroyed() && c.HandlesPointer()) c.OnPointerUp();
      }
    }
    target_ = {};
  }
}

}  // namespace engine
