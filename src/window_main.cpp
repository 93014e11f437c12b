// The game in a window: the program src/main.cpp hands every run that is not headless to.
#include "engine/app/Application.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
  engine::SdlPlatform sdl;
  sdl.LeaveSoundToProcessEnd();
  return engine::RunApplication(argc, argv, game::RegisterGame, &sdl);
}
