#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/app/DesktopHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> seen;

SDL_Event Key(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Plays the keys of one frame into SDL's queue each frame (read at the next frame's start), tells
// keyboard play where the "craft" is, and notes what the game sees of the pointer and of minimising.
class KeyPlayer : public engine::Component {
  UPDRAFT_COMPONENT(KeyPlayer)
 public:
  std::vector<std::vector<SDL_Event>> plan;

 protected:
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "minimised" : "shown"); }
  void Update() override {
    engine::Input::SetPointerAnchor({360, 1000});
    const engine::Vector2 p = engine::Input::PointerPosition();
    const char* state = engine::Input::PointerWentDown() ? "down" : engine::Input::PointerWentUp() ? "up"
                        : engine::Input::PointerHeld() ? "held" : "free";
    seen.push_back(std::string(state) + " " + std::to_string(static_cast<int>(p.x)));
    if (frame_ < plan.size())
      for (SDL_Event e : plan[frame_]) SDL_PushEvent(&e);
    ++frame_;
  }

 private:
  std::size_t frame_ = 0;
};

// The real window on SDL's dummy video and audio drivers, at a fixed tenth of a second a frame.
TEST(WindowPlay, SpaceAndTheArrowsPlayAsATouchAtTheCraftAndMinimisingIsTold) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  seen.clear();
  testing_support::TestEngine e;
  KeyPlayer* player = e.World().CreateObject("Player")->AddComponent<KeyPlayer>();
  player->plan = {{Key(SDLK_SPACE, true)},
                  {Key(SDLK_RIGHT, true)},
                  {Key(SDLK_RIGHT, false), Key(SDLK_LEFT, true)},
                  {Key(SDLK_LEFT, false), Key(SDLK_SPACE, false)},
                  {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
                  {WindowEvent(SDL_WINDOWEVENT_RESTORED)}};
  engine::RunOptions options;
  options.fps = 10;
  options.fixedFrameTime = true;
  options.frames = 7;
  engine::SdlPlatform platform;
  {
    testing_support::QuietLog quiet;
    ASSERT_EQ(engine::RunWindow(*e, platform, options, {}), 0);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"free 0", "down 360", "held 450", "held 360", "up 360", "minimised",
                                            "free 360", "shown", "free 360"}));
}

}  // namespace
