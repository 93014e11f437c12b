#include "engine/input/Input.h"

#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"

namespace engine {

bool Input::PointerWentDown() { return Engine::Current()->GetInput().pointerWentDown; }
bool Input::PointerHeld() { return Engine::Current()->GetInput().pointerHeld; }
bool Input::PointerWentUp() { return Engine::Current()->GetInput().pointerWentUp; }
Vector2 Input::PointerPosition() { return Engine::Current()->GetInput().pointerPosition; }
bool Input::BackPressed() { return Engine::Current()->GetInput().backPressed; }
Vector2 Input::ScreenSize() { return Display::Current().ReferenceSize(); }

}  // namespace engine
