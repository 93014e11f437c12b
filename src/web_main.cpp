// The browser's main: the game over SDL2's Emscripten backend inside the page, one frame step per
// animation frame of the browser. The page (web/page) gives the command line from its address.
#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrameStep.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/web/PageGlue.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "game/GameRegistration.h"

namespace {

std::unique_ptr<engine::LaunchedGame> gGame;
bool gFirstShown = false;

// One frame per animation frame of the browser.
void Frame() {
  engine::FrameStep& step = gGame->Step();
  const double start = emscripten_get_now();
  step.Run(start / 1000.0);
  // The page keeps the main thread's time per frame for the budget benchmark.
  EM_ASM({ if (Module.onFrameTime) Module.onFrameTime($0); }, emscripten_get_now() - start);
  if (!gFirstShown && step.Shown()) {
    gFirstShown = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
  }
  if (step.Over()) {
    emscripten_cancel_main_loop();
    const int status = gGame->Finish();
    gGame.reset();
    EM_ASM({ if (Module.quit) Module.quit($0); }, status);
  }
}

}  // namespace

extern "C" {

// The state dump of the running game, as --dump writes it; empty before the game runs.
EMSCRIPTEN_KEEPALIVE const char* updraft_dump() {
  static std::string text;
  text = gGame ? engine::StateDump::Build(gGame->GetEngine()).dump(2) : std::string();
  return text.c_str();
}

// Where the named active object is, as a script's tap finds it: "x y" in fractions of the game's
// view, or empty when nothing active is called so.
EMSCRIPTEN_KEEPALIVE const char* updraft_find(const char* name) {
  static std::string text;
  text.clear();
  if (!gGame) return text.c_str();
  engine::Engine& game = gGame->GetEngine();
  if (const auto at = engine::ScriptPlayer::TapPoint(game, name, 0)) {
    const engine::Vector2 size = game.GetDisplay().ReferenceSize();
    std::ostringstream out;
    out << at->x / size.x << ' ' << at->y / size.y;
    text = out.str();
  }
  return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  engine::PageGlue::Mark("main");
  static engine::SdlPlatform sdl;
  static engine::WebPlatform web(sdl);
  engine::Launch launch = engine::LaunchApplication(argc, argv, game::RegisterGame, &web);
  if (!launch.game) {  // --help, a bad flag or data file, no window
    EM_ASM({ if (Module.quit) Module.quit($0); }, launch.status);
    return launch.status;
  }
  engine::PageGlue::Mark("launched");
  gGame = std::move(launch.game);
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
