/*
 * Turns SDL's queued events into one frame's input. Poll drains the queue, appending pointer, back
 * and typing entries to the caller's PlatformEvents and setting its flags, while play keys, pad
 * buttons and the stick only update members that outlast the call. Once the queue is empty, Keys
 * folds those members into a hold and a slide, so they describe the state at the end of the poll.
 * Wait lets the caller sleep between polls.
 */
#include "engine/platform/sdl/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"

namespace engine {
namespace {

// A touch position (0..1 of the window) in window points.
Vector2 TouchPoint(const SDL_TouchFingerEvent& e) {
  // Falls back to the window with the mouse focus when the event's own is not found; with neither,
  // the size stays 0 and the touch lands at (0, 0).
  SDL_Window* window = SDL_GetWindowFromID(e.windowID);
  if (!window) window = SDL_GetMouseFocus();
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return {e.x * static_cast<float>(w), e.y * static_cast<float>(h)};
}

// Presses and releases both come through here, so they change the same flag; other keys leave all
// four alone.
void Key(SDL_Keycode key, bool down, bool& space, bool& up, bool& left, bool& right) {
  switch (key) {
    case SDLK_SPACE: space = down; break;
    case SDLK_UP: up = down; break;
    case SDLK_LEFT: left = down; break;
    case SDLK_RIGHT: right = down; break;
    default: break;
  }
}

}  // namespace

PointerKeys SdlEvents::Keys() const {
  PointerKeys keys;
  keys.hold = space_ || up_ || buttonA_;
  // Opposite directions held together cancel to 0, which leaves the choice to the stick.
  float slide = static_cast<float>((right_ || padRight_) - (left_ || padLeft_));
  // Keys and pad buttons outrank the stick. A reading of 8000 is about 0.244 of full tilt, inside
  // the dead zone, so it gives no slide.
  if (slide == 0 && std::fabs(stickX_) >= kStickDeadZone) slide = stickX_;
  // Full left on the stick is -32768 / 32767, just past -1.
  keys.slide = std::clamp(slide, -1.0f, 1.0f);
  return keys;
}

void SdlEvents::LetGo() {
  space_ = up_ = left_ = right_ = buttonA_ = padLeft_ = padRight_ = false;
  stickX_ = 0;
}

void SdlEvents::Poll(const Display& display, PlatformEvents& out) {
  auto push = [&](InputEvent::Kind kind, Vector2 point) { out.input.push_back({kind, display.PointToScreen(point)}); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          push(InputEvent::Kind::PointerDown, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          push(InputEvent::Kind::PointerUp, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        push(InputEvent::Kind::PointerMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
        // Later fingers are ignored until this one lifts, so the pointer does not jump between
        // touches.
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          push(InputEvent::Kind::PointerDown, TouchPoint(e.tfinger));
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_) push(InputEvent::Kind::PointerMove, TouchPoint(e.tfinger));
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          push(InputEvent::Kind::PointerUp, TouchPoint(e.tfinger));
        }
        break;
      case SDL_KEYUP:
        Key(e.key.keysym.sym, false, space_, up_, left_, right_);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) out.typing.push_back({{}, true});  // repeats while held
        // Comes after Backspace, which may repeat, but before the rest: holding F11 or M must
        // toggle just once.
        if (e.key.repeat) break;
        Key(e.key.keysym.sym, true, space_, up_, left_, right_);
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          out.input.push_back({InputEvent::Kind::Back, {}});
        else if (e.key.keysym.sym == SDLK_F11)
          out.toggleFullscreen = true;
        else if (e.key.keysym.sym == SDLK_F12)
          out.screenshot = true;
        else if (e.key.keysym.sym == SDLK_m)
          out.toggleMute = true;
        break;
      case SDL_TEXTINPUT:
        out.typing.push_back({e.text.text, false});
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Opened for play and so that vibration can reach it as a rumble.
        if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        // Pad state is shared by all controllers, so removing one lets go of whatever was held; a
        // button held on the removed pad would otherwise stay down.
        buttonA_ = padLeft_ = padRight_ = false;
        stickX_ = 0;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) buttonA_ = down;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) padLeft_ = down;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) padRight_ = down;
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = static_cast<float>(e.caxis.value) / 32767.0f;
        break;
      case SDL_WINDOWEVENT:
        // focused_ drops repeated reports, so LetGo runs once per loss. If the focus goes and
        // returns within one poll, out.focus keeps the last change, but the keys have still been
        // let go.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
          focused_ = false;
          LetGo();
          out.focus = PlatformEvents::Focus::Lost;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
          focused_ = true;
          out.focus = PlatformEvents::Focus::Gained;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          out.visibility = PlatformEvents::Visibility::Hidden;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          out.visibility = PlatformEvents::Visibility::Shown;
          out.redraw = true;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.redraw = true;
        }
        break;
      default:
        break;
    }
  }
  // Read after the loop: a key pressed and released within one poll leaves no hold here.
  out.keys = Keys();
}

// Returns early when an event arrives; given a null event, SDL leaves it queued, so the next Poll
// still gets it.
void SdlEvents::Wait(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

}  // namespace engine
