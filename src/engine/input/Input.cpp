/*
 * Answers the game's input queries from one shared pointer to the installed InputState, which
 * falls back to a private idle state so that no query needs a null check.
 */
#include "engine/input/Input.h"

#include "engine/render/Display.h"

namespace engine {
namespace {

// Outside any engine nothing is pressed.
InputState untouched;
InputState* installed = &untouched;

}  // namespace

InputState* Input::Install(InputState* state) {
  // The idle state is reported as nullptr, so handing the result back to Install later restores
  // what was there before.
  InputState* before = installed == &untouched ? nullptr : installed;
  installed = state ? state : &untouched;
  return before;
}

bool Input::PointerWentDown() {
  const InputState& i = *installed;
  return i.pointerWentDown && !i.pointerCaptured;
}
bool Input::PointerHeld() {
  const InputState& i = *installed;
  return i.pointerHeld && !i.pointerCaptured;
}
bool Input::PointerWentUp() { return installed->pointerWentUp; }
Vector2 Input::PointerPosition() { return installed->pointerPosition; }
bool Input::BackPressed() { return installed->backPressed; }
// With nothing installed this writes to the idle state, whose anchor no query here reads.
void Input::SetPointerAnchor(Vector2 screen) { installed->pointerAnchor = screen; }
Vector2 Input::ScreenSize() { return Display::Current().ReferenceSize(); }

}  // namespace engine
