#pragma once

// The real game screen, headless, for the benchmarks: data loaded from the repository, a fresh
// data directory (on a RAM disk where there is one) and the level chosen before the spawner's first
// frame. Opened `Held`, the run has started with a finger held down and Frame keeps the craft from
// crashing (as in a glider zone), so that it climbs at its own speed; opened `Waiting`, the screen
// waits for a player's tap on its start area, as a player finds it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CraftIfMissing.h"
#include "RegisterGameOnce.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/GameRegistration.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/world/WorldCreator.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

class GameScreen {
 public:
  enum class Start { Held, Waiting };

  // Empty when the screen lacks the craft, session, level or spawner.
  static std::unique_ptr<GameScreen> Open(int level, const std::string& scratchName, Start start = Start::Held) {
    bench::RegisterGameOnce();
    engine::DataLibrary library;
    library.LoadDirectory(UPDRAFT_DATA_DIR);
    const auto dir = ScratchRoot() / scratchName;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto data = engine::DataDirectory::Open(dir);
    auto screen = std::unique_ptr<GameScreen>(new GameScreen(std::move(library), std::move(*data)));
    engine::Engine& e = screen->engine;
    engine::Random::Seed(level);
    e.LoadNow("Game");
    // The hazard list and the level's length are set on the first frame, from the level set here.
    if (game::LevelManager::Instance) game::LevelManager::Instance->currentLevel = level;
    e.RunFrame(kFrame);
    screen->AddCraftIfMissing();
    if (!game::Ship::Instance || !game::GameManager::Instance || !game::LevelManager::Instance ||
        !game::WorldCreator::Instance) {
      return nullptr;
    }
    if (start == Start::Waiting) return screen;
    game::GameManager::Instance->hasGameStarted = true;
    // The finger goes down once and stays down: the craft climbs and follows it.
    const std::vector<engine::InputEvent> press = {{engine::InputEvent::Kind::PointerDown, {420, 900}}};
    e.RunFrame(kFrame, press);
    return screen;
  }

  // One frame of play with the craft kept from crashing.
  void Frame() {
    if (game::GliderZoneManager::Instance) game::GliderZoneManager::Instance->gliderZoneEnabled = true;
    if (game::DestroyManager::Instance) game::DestroyManager::Instance->isDestroyed = false;
    engine.RunFrame(kFrame, none_);
  }

  engine::Engine engine;

  // Saves go to a RAM disk where there is one, as a soak run's do: the figures are the game's, not
  // the disk's (a save is written through to the disk at once, and a level's end saves several).
  static std::filesystem::path ScratchRoot() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

 private:
  GameScreen(engine::DataLibrary library, engine::DataDirectory data) : engine(std::move(library), std::move(data)) {}

  void AddCraftIfMissing() { bench_support::AddCraftIfMissing(engine, kFrame); }

  const std::vector<engine::InputEvent> none_;
};

}  // namespace bench
