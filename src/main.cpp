/*
 * Runs the game on the SDL platform, with game::RegisterGame passed as callback.
 */
#include "engine/app/Application.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
  engine::SdlPlatform sdl;
  return engine::RunApplication(argc, argv, game::RegisterGame, &sdl);
}
