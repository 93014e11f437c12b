/*
 * Answers pointer and back queries from the current engine's input state and takes the screen size
 * from the display. Press and hold read false while the pointer is captured, but a release is
 * still reported, so a press can be seen to end.
 */
#include "engine/input/Input.h"

#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"

namespace engine {

bool Input::PointerWentDown() {
  const InputState& i = Engine::Current()->GetInput();
  return i.pointerWentDown && !i.pointerCaptured;
}
bool Input::PointerHeld() {
  const InputState& i = Engine::Current()->GetInput();
  return i.pointerHeld && !i.pointerCaptured;
}
bool Input::PointerWentUp() { return Engine::Current()->GetInput().pointerWentUp; }
Vector2 Input::PointerPosition() { return Engine::Current()->GetInput().pointerPosition; }
bool Input::BackPressed() { return Engine::Current()->GetInput().backPressed; }
void Input::SetPointerAnchor(Vector2 screen) { Engine::Current()->GetInput().pointerAnchor = screen; }
Vector2 Input::ScreenSize() { return Display::Current().ReferenceSize(); }

}  // namespace engine
