/*
 * Starts a single sequence that waits out the configured time and then loads scene 1; nothing here
 * cuts the wait short.
 */
#include "game/session/SplashScreen.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void SplashScreen::Configure(engine::ComponentConfig& config) { config.Field("timer", timer); }

void SplashScreen::Start() { StartSequence(LoadGame()); }

engine::Sequence SplashScreen::LoadGame() {
  co_await engine::WaitForSeconds(timer);
  engine::SceneManager::LoadScene(1);
}

}  // namespace game
