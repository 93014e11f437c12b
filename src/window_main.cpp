// The game in a window: the program src/main.cpp hands every run that is not headless to.
#include <optional>

#include "engine/app/Application.h"
#include "engine/app/ProcessEnd.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
  std::optional<engine::SdlPlatform> sdl(std::in_place);
  sdl->LeaveSoundToProcessEnd();
  const int status = engine::RunApplication(argc, argv, game::RegisterGame, &*sdl);
  // SDL's own shutdown only where the whole exit is checked; otherwise the process's end closes
  // the display connection and the sound device.
  if (!engine::kLeaveHeapToProcessEnd) sdl.reset();
  engine::EndProcess(status);
}
