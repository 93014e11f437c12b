#pragma once

namespace engine {

class Engine;

// Runs the game in a real, resizable window: SDL events become the frame's input (mouse or first
// touch as the pointer, Escape as the back key), frames follow the display, and the game is told
// when the window loses or regains focus. Returns the process exit status.
int RunWindow(Engine& engine);

}  // namespace engine
