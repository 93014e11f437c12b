#pragma once

#include "engine/core/Component.h"

namespace engine {

// The one way a component answers a press on its object. `isPressed` holds from a pointer down on
// the object to the release, wherever the release happens; an owner that polls a button reads it
// and may clear it once it has acted, so one press acts once. A class that does something at the
// press or the release overrides `OnPress` or `OnRelease`, which run after the flag is set or
// cleared. A button that only needs the flag declares nothing but its name:
//   class NotNow : public engine::Pressable { UPDRAFT_COMPONENT(NotNow) };
class Pressable : public Component {
 public:
  bool isPressed = false;

  bool HandlesPointer() const final { return true; }
  void OnPointerDown() final {
    isPressed = true;
    OnPress();
  }
  void OnPointerUp() final {
    isPressed = false;
    OnRelease();
  }

 protected:
  virtual void OnPress() {}
  virtual void OnRelease() {}
};

}  // namespace engine
