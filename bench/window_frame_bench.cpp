// Drawing one frame of the busiest game screen, level 65 after a minute of play (every obstacle
// family in the hazard list, gold, the booster, a death box's homing missiles, the HUD), at
// 540 x 960 with SDL's software renderer: the cost of a frame in a window where the only GL is a
// software one. The game runs between the frames drawn; only the drawing is timed, by a canvas that
// keeps its picture as the window's does (it paints again only where a frame changed: in flight
// nearly everything). Reports the
// median and 99th-percentile time per drawn frame (the goal: under 4 ms), the sprite textures
// made and the heap allocations of every library per drawn frame (the goal: at most 50).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "CraftIfMissing.h"
#include "RegisterGameOnce.h"
#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/GameRegistration.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/world/CoinManager.h"
#include "game/world/HazardManager.h"
#include "game/world/WorldCreator.h"

namespace {


constexpr float kFrame = 1.0f / 60;

int ActiveCount(const std::vector<engine::ObjectRef>& list) {
  int n = 0;
  for (const auto& ref : list) n += ref && ref->ActiveInHierarchy();
  return n;
}

void AddCraftIfMissing(engine::Engine& e) { bench_support::AddCraftIfMissing(e, kFrame); }

// Keeps the run going for as long as the benchmark wants: the craft is protected (as in a glider
// zone) so it never crashes, and the level is too long to complete.
void KeepRunning() {
  if (game::GliderZoneManager::Instance) game::GliderZoneManager::Instance->gliderZoneEnabled = true;
  if (game::DestroyManager::Instance) game::DestroyManager::Instance->isDestroyed = false;
}

void BM_DrawGameFrame540x960Software(benchmark::State& state) {
  bench::RegisterGameOnce();
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  const auto dir = std::filesystem::temp_directory_path() / "updraft-frame-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto data = engine::DataDirectory::Open(dir);
  engine::Engine e(std::move(library), std::move(*data));
  engine::Random::Seed(65);
  e.LoadNow("Game");
  // The hazard list is built on the spawner's first frame, from the level set here.
  if (game::LevelManager::Instance) game::LevelManager::Instance->currentLevel = 65;
  e.RunFrame(kFrame);
  AddCraftIfMissing(e);
  if (!game::Ship::Instance || !game::GameManager::Instance || !game::LevelManager::Instance ||
      !game::WorldCreator::Instance) {
    state.SkipWithError("the game screen lacks the craft, session, level or spawner");
    return;
  }
  game::LevelManager::Instance->levelExpLength = 1000000;
  game::GameManager::Instance->hasGameStarted = true;

  // The finger goes down once and stays down: the craft climbs and follows it.
  const std::vector<engine::InputEvent> press = {{engine::InputEvent::Kind::PointerDown, {420, 900}}};
  const std::vector<engine::InputEvent> none;
  e.RunFrame(kFrame, press);
  // A minute of play: every copy has been used, every list and query buffer has reached its size.
  for (int i = 0; i < 60 * 60; ++i) {
    KeepRunning();
    e.RunFrame(kFrame, none);
  }

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sdl) {
    state.SkipWithError("no software renderer");
    return;
  }
  e.GetDisplay().SetOutput(540, 960, 1);
  int shapes = 0;
  {
    engine::SdlCanvas canvas(sdl, e.GetDisplay());
    canvas.SetKeepsPicture(true);
    engine::Renderer renderer;
    // The first frames make the textures of every look in sight; the steady state copies them.
    for (int i = 0; i < 30; ++i) renderer.Draw(e.GetWorld(), canvas);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::uint64_t drawingMallocs = 0, drawn = 0;
    for (auto _ : state) {
      KeepRunning();
      e.RunFrame(kFrame, none);
      const std::uint64_t mallocsBefore = bench::MallocCount();
      const auto t0 = std::chrono::steady_clock::now();
      renderer.Draw(e.GetWorld(), canvas);
      SDL_RenderPresent(sdl);
      const auto t1 = std::chrono::steady_clock::now();
      drawingMallocs += bench::MallocCount() - mallocsBefore;
      ++drawn;
      if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    if (bench::kCountsMalloc)
      state.counters["heap_allocations_per_frame"] = static_cast<double>(drawingMallocs) / static_cast<double>(std::max<std::uint64_t>(drawn, 1));
  }
  e.GetWorld().ForEach<engine::ShapeRenderer>([&](const engine::ShapeRenderer&) { ++shapes; });
  state.counters["shapes_drawn"] = shapes;
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);

  const game::WorldCreator& wc = *game::WorldCreator::Instance.Get();
  state.counters["hazards_listed"] = static_cast<double>(wc.hazardsList.size());
  state.counters["hazards_active"] = ActiveCount(wc.hazardsList);
  if (game::CoinManager::Instance) state.counters["gold_active"] = ActiveCount(game::CoinManager::Instance->coinList);
  if (game::HazardManager::Instance)
    state.counters["missiles_active"] = ActiveCount(game::HazardManager::Instance->listOfMissile);
  state.counters["craft_y"] = game::Ship::Instance->GetTransform().Position().y;
}
BENCHMARK(BM_DrawGameFrame540x960Software)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace


BENCHMARK_MAIN();
