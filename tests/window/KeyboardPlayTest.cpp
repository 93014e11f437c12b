/*
 * Feeds made-up SDL events through the real event queue and checks the hold and slide that come
 * out. Small helpers build the events, Poll pushes them and reads them back through one SdlEvents,
 * and that object carries the state of keys and stick from one Poll to the next. The first test
 * therefore starts every case with a new one, while the second relies on the state lasting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlEvents.h"
#include "engine/render/Display.h"

namespace {

// Keys and a gamepad's button, pad and stick, pushed into SDL's queue without a display or a
// device, read back as the keys of keyboard play.
class KeyboardPlayTest : public ::testing::Test {
 protected:
  // The event subsystem alone is enough for a queue; no window or controller is opened.
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // Fields not set here stay zero, so the event is a first press and not a repeat unless the
  // caller changes that.
  static SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
  }
  static SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  // The loop copies each event because SDL_PushEvent takes a non-const pointer. A result of 1
  // means queued; 0 would mean filtered out. The output is new on each call, so a key still held
  // without events can come only from the reader's own state.
  engine::PointerKeys Poll(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    engine::PlatformEvents out;
    sdl.Poll(display, out);
    return out.keys;
  }

  engine::Display display;
  engine::SdlEvents sdl;
};

TEST_F(KeyboardPlayTest, KeysAndTheGamepadHoldAndSlideThePointer) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    engine::PointerKeys keys;
  };
  // The stick's slide is its value over 32767 on both sides, so -16384 gives about -0.50002, while
  // -32768 would pass -1 and is clamped.
  const Case cases[] = {
      {"nothing", {}, {false, 0}},
      {"Space", {Key(SDLK_SPACE, true)}, {true, 0}},
      {"Up", {Key(SDLK_UP, true)}, {true, 0}},
      {"Space with Left", {Key(SDLK_SPACE, true), Key(SDLK_LEFT, true)}, {true, -1}},
      {"Right alone", {Key(SDLK_RIGHT, true)}, {false, 1}},
      {"Left and Right cancel", {Key(SDLK_LEFT, true), Key(SDLK_RIGHT, true)}, {false, 0}},
      {"Space let go", {Key(SDLK_SPACE, true), Key(SDLK_SPACE, false)}, {false, 0}},
      {"Escape is no hold", {Key(SDLK_ESCAPE, true)}, {false, 0}},
      {"button A", {Button(SDL_CONTROLLER_BUTTON_A, true)}, {true, 0}},
      {"button B is no hold", {Button(SDL_CONTROLLER_BUTTON_B, true)}, {false, 0}},
      {"pad left", {Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, {false, -1}},
      {"pad right let go", {Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)}, {false, 0}},
      {"stick full right", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, {false, 1}},
      {"stick half left", {Stick(SDL_CONTROLLER_AXIS_LEFTX, -16384)}, {false, -16384.0f / 32767}},
      {"stick full left clamped", {Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768)}, {false, -1}},
      {"stick resting near the middle", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 6000)}, {false, 0}},
      {"the other stick", {Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, {false, 0}},
      {"A with the stick", {Button(SDL_CONTROLLER_BUTTON_A, true), Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, {true, 1}},
      {"lost focus lets go", {Key(SDLK_SPACE, true), Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {false, 0}},
  };
  for (const Case& c : cases) {
    engine::SdlEvents fresh;
    // Poll reads the member, so it is overwritten here; otherwise a key left down in one case
    // would still be held in the next.
    sdl = fresh;
    const engine::PointerKeys keys = Poll(c.events);
    EXPECT_EQ(keys.hold, c.keys.hold) << c.what;
    EXPECT_NEAR(keys.slide, c.keys.slide, 1e-4f) << c.what;
  }
}

TEST_F(KeyboardPlayTest, TheKeysAreAStateThatLastsUntilTheirRelease) {
  EXPECT_TRUE(Poll({Key(SDLK_SPACE, true)}).hold);
  EXPECT_TRUE(Poll({}).hold) << "no events: still held";
  SDL_Event repeat = Key(SDLK_SPACE, true);
  repeat.key.repeat = 1;
  // The order matters: Space is released and then arrives once more as a repeat. When Up is let go
  // in the next Poll the hold ends, which shows that the repeat did not count as a new press.
  EXPECT_TRUE(Poll({Key(SDLK_UP, true), Key(SDLK_SPACE, false), repeat}).hold) << "Up holds on its own";
  EXPECT_FALSE(Poll({Key(SDLK_UP, false)}).hold);
  // No key is down by now. The stick alone would give 1 and Left alone -1; adding them would give
  // 0, so -1 shows that the key replaces the stick.
  const engine::PointerKeys stick = Poll({Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), Key(SDLK_LEFT, true)});
  EXPECT_FLOAT_EQ(stick.slide, -1) << "a key pressed wins over the stick";
}

}  // namespace
