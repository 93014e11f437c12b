#pragma once

// Input: the frame's pointer and back key as the platform reports them, in screen units, and the
// static Input facade the game reads them through, which reads the state the runtime installs. A
// service floor: depends on core and render (the display's reference screen); never includes the
// runtime or a platform.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What the platform (a window's events or a headless script) reports for one displayed frame.
// Positions are in screen units: the display's reference screen (Display) with the origin at the
// top left, whatever the window's real size.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Back };
  Kind kind;
  Vector2 position{};
};

// The primary pointer (a mouse button or the first touch) and the back key, as one displayed frame
// sees them. "Went down" and "went up" belong to the displayed frame, so every physics step of that
// frame sees them too. Held is true from the frame of the press up to the frame before the release;
// a press and release inside one frame is spread over two, so every press is held for a frame, and
// a press that follows a release in the same frame waits for the next frame.
class InputState {
 public:
  void BeginFrame(const std::vector<InputEvent>& events);

  bool pointerWentDown = false;
  bool pointerHeld = false;
  bool pointerWentUp = false;
  bool backPressed = false;
  Vector2 pointerPosition{};
  // Told during a frame, read by the platform before the next frame's input, and forgotten when that
  // frame begins: where keyboard play presses the pointer (the craft's place on the screen; none
  // when there is no craft).
  std::optional<Vector2> pointerAnchor;
  // Something above the game (an advertisement) takes the pointer this frame: the game sees no
  // press and no hold. A release still reaches the game, so a press begun before is ended.
  bool pointerCaptured = false;

 private:
  bool releaseOwed_ = false;
  bool pressOwed_ = false;
  Vector2 owedPressPosition_{};
};

// Reads the installed state (the current engine's); with none installed nothing is pressed.
class Input {
 public:
  // The state the facade reads from now on (nullptr: none); returns the one before, or nullptr.
  static InputState* Install(InputState* state);

  static bool PointerWentDown();
  static bool PointerHeld();
  static bool PointerWentUp();
  static Vector2 PointerPosition();
  // The platform's back button; the Escape key on the desktop.
  static bool BackPressed();
  // Keyboard and gamepad play press the pointer at the anchor: the craft tells where it is on the
  // screen every frame (in Update); on a frame nobody does, the keys press nothing.
  static void SetPointerAnchor(Vector2 screen);
  // The reference screen size in screen units (portrait, 720 x 1280): the current display's, which
  // is what engine code asks (Display::Current()).
  static Vector2 ScreenSize();
};

}  // namespace engine
