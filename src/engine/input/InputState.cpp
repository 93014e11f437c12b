/*
 * Turns a frame's event list into pointer flags, carrying at most one release and one press over
 * to later frames. BeginFrame clears the one-frame flags, settles one owed event, then reads the
 * new events in order; pointerHeld and pointerPosition last between frames.
 */
#include "engine/input/Input.h"

namespace engine {

void InputState::BeginFrame(const std::vector<InputEvent>& events) {
  pointerWentDown = false;
  pointerWentUp = false;
  backPressed = false;
  pointerAnchor.reset();
  // An owed release goes before an owed press: down, up, down in one frame shows the press in that
  // frame, the release in the second and the new press in the third.
  if (releaseOwed_) {
    releaseOwed_ = false;
    pointerWentUp = true;
    pointerHeld = false;
  } else if (pressOwed_) {
    pressOwed_ = false;
    pointerWentDown = true;
    pointerHeld = true;
    pointerPosition = owedPressPosition_;
  }
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        if (pointerWentUp || releaseOwed_) {
          pressOwed_ = true;
          owedPressPosition_ = e.position;
          break;
        }
        pointerWentDown = !pointerHeld;
        pointerHeld = true;
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::PointerMove:
        if (pressOwed_) owedPressPosition_ = e.position;
        else pointerPosition = e.position;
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
