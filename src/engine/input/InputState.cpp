#include "engine/input/Input.h"

namespace engine {

void InputState::BeginFrame(const std::vector<InputEvent>& events) {
  pointerWentDown = false;
  pointerWentUp = false;
  backPressed = false;
  if (releaseOwed_) {
    releaseOwed_ = false;
    pointerWentUp = true;
    pointerHeld = false;
  }
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        if (pointerWentUp) break;  // a new press waits for the frame after a release
        pointerWentDown = !pointerHeld;
        pointerHeld = true;
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::PointerMove:
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::PointerUp:
        if (!pointerHeld) break;
        pointerPosition = e.position;
        if (pointerWentDown) {
          releaseOwed_ = true;
        } else {
          pointerWentUp = true;
          pointerHeld = false;
        }
        break;
      case InputEvent::Kind::Back:
        backPressed = true;
        break;
    }
  }
}

}  // namespace engine
