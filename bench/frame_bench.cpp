// One headless frame of the real game screen at level 65: every obstacle family in the hazard
// list, the spawn loop placing copies, gold windows opening, the booster creator and a death box
// launching homing missiles. Reports the median and 99th-percentile time per frame and the heap
// allocations (operator new's, and all of the heap's, C libraries' too) in 300,000 steady-state
// frames (an hour and a half of play; the goals: a median of at most 2 µs and 20,000 instructions, which
// bench/report.sh counts under callgrind, and no allocation).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "GameScreen.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsScene.h"
#include "game/world/CoinManager.h"
#include "game/world/HazardManager.h"

namespace {

int ActiveCount(const std::vector<engine::ObjectRef>& list) {
  int n = 0;
  for (const auto& ref : list) n += ref && ref->ActiveInHierarchy();
  return n;
}

void BM_GameFrameLevel65(benchmark::State& state) {
  auto screen = bench::GameScreen::Open(65, "updraft-frame-bench");
  if (!screen) {
    state.SkipWithError("the game screen lacks the craft, session, level or spawner");
    return;
  }
  // Too long to complete: the run goes on for as long as the benchmark wants.
  game::LevelManager::Instance->levelExpLength = 1000000;
  // A minute of play: every copy has been used, every list and query buffer has reached its size.
  for (int i = 0; i < 60 * 60; ++i) screen->Frame();

  std::vector<double> micros;
  micros.reserve(1 << 20);
  std::uint64_t frames = 0;
  const std::uint64_t before = bench::AllocationCount(), mallocsBefore = bench::MallocCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    screen->Frame();
    const auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++frames;
  }
  const std::uint64_t allocated = bench::AllocationCount() - before;
  const std::uint64_t malloced = bench::MallocCount() - mallocsBefore;

  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(std::max<std::uint64_t>(frames, 1));
  state.counters["allocations"] = static_cast<double>(allocated);
  // Every heap allocation, C libraries' too, where the program can count them (not under a sanitizer).
  if (bench::kCountsMalloc) state.counters["heap_allocations"] = static_cast<double>(malloced);
  state.counters["frames"] = static_cast<double>(frames);
  const game::WorldCreator& wc = *game::WorldCreator::Instance.Get();
  state.counters["hazards_listed"] = static_cast<double>(wc.hazardsList.size());
  state.counters["hazards_active"] = ActiveCount(wc.hazardsList);
  if (game::CoinManager::Instance) state.counters["gold_active"] = ActiveCount(game::CoinManager::Instance->coinList);
  if (game::HazardManager::Instance)
    state.counters["missiles_active"] = ActiveCount(game::HazardManager::Instance->listOfMissile);
  if (const auto* physics = engine::detail::PhysicsScene::Find(&screen->engine.GetWorld()))
    state.counters["colliders_in_queries"] = physics->ProxyCount();
  state.counters["craft_y"] = game::Ship::Instance->GetTransform().Position().y;
}
// UPDRAFT_FRAMES sets fewer frames for a run under callgrind, which counts the instructions of a
// frame (bench/report.sh).
benchmark::IterationCount Frames(benchmark::IterationCount normally) {
  const char* set = std::getenv("UPDRAFT_FRAMES");
  const long long n = set ? std::atoll(set) : 0;
  return n > 0 ? n : normally;
}
BENCHMARK(BM_GameFrameLevel65)->Unit(benchmark::kMicrosecond)->Iterations(Frames(300000));

// The same frame with `range(0)` extra box colliders placed off the course, where no query can hit
// them: beside the strip the craft flies (50 to 60 units out on either side), spread over the
// heights a run climbs through. With `range(1)` = 1 each of them also sways a little between two
// frames (outside the timed span), as a swinging obstacle's collider does. The goal: a median of at
// most 1.2 times the plain frame's at 800, static or moving.
void BM_GameFrameLevel65OffCourse(benchmark::State& state) {
  auto screen = bench::GameScreen::Open(65, "updraft-frame-bench-off-course");
  if (!screen) {
    state.SkipWithError("the game screen lacks the craft, session, level or spawner");
    return;
  }
  game::LevelManager::Instance->levelExpLength = 1000000;
  const auto count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  std::vector<engine::Transform*> extras;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = screen->engine.GetWorld().CreateObject("OffCourse");
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    o->GetTransform().SetPosition({side * (50.0f + static_cast<float>(i % 10)), 60000.0f * static_cast<float>(i) / static_cast<float>(count), 0});
    o->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    extras.push_back(&o->GetTransform());
  }
  for (int i = 0; i < 60 * 60; ++i) screen->Frame();

  std::vector<double> micros;
  micros.reserve(1 << 20);
  float phase = 0;
  for (auto _ : state) {
    if (moving) {
      phase += 0.05f;
      const float dx = 0.01f * std::sin(phase);
      for (engine::Transform* t : extras) t->Translate({dx, 0, 0}, engine::Space::World);
    }
    const auto t0 = std::chrono::steady_clock::now();
    screen->Frame();
    const auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
  if (const auto* physics = engine::detail::PhysicsScene::Find(&screen->engine.GetWorld()))
    state.counters["colliders_in_queries"] = physics->ProxyCount();
}
BENCHMARK(BM_GameFrameLevel65OffCourse)
    ->ArgsProduct({{100, 800}, {0, 1}})
    ->ArgNames({"extra", "moving"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(Frames(60000));

}  // namespace


BENCHMARK_MAIN();
