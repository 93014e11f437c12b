// The overlap queries the craft and the missiles make every physics step, among 300 colliders.
#include <benchmark/benchmark.h>

// operator new below is malloc-backed on purpose, to count allocations.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace {

// Measures box-overlap and distance queries in a randomly laid out scene, and counts the heap
// allocations of the overlap loop. The replaced global operator new at the end raises this counter
// for the whole program, so the benchmark reads it before and after its loop and uses the
// difference. Each benchmark function builds its own Scene, engine included, ahead of the timed
// loop.
std::atomic<std::uint64_t> allocations{0};

struct Scene {
  Scene() : engine({}, Open()) {
    // The fixed seed repeats the same layout from run to run, so that timings can be compared.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-3, 3), y(0, 100);
    for (int i = 0; i < 300; ++i) {
      engine::GameObject* o = engine.GetWorld().CreateObject("Obstacle");
      o->GetTransform().SetPosition({x(random), y(random), 0});
      // Odd indices become boxes and even ones circles, 150 of each.
      if (i % 2) o->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 0.5f};
      else o->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
    }
    craft = engine.GetWorld().CreateObject("Craft")->AddComponent<engine::BoxCollider2D>();
    craft->size = {0.6f, 0.8f};
  }
  static engine::DataDirectory Open() {
    const auto dir = std::filesystem::temp_directory_path() / "updraft-physics-bench";
    std::filesystem::create_directories(dir);
    return std::move(*engine::DataDirectory::Open(dir));
  }
  engine::Engine engine;
  engine::BoxCollider2D* craft;
};

void BM_OverlapBoxAll(benchmark::State& state) {
  Scene s;
  std::vector<engine::Collider2D*> found;
  float y = 0;
  std::uint64_t calls = 0;
  // Read after the scene is built, which leaves out its allocations; those of the transform update
  // and of any growth of found do count.
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    // Climbs 0.1 a pass and restarts at 0 once past 100: about a thousand positions per climb.
    y = y > 100 ? 0 : y + 0.1f;
    s.craft->GetTransform().SetPosition({0, y, 0});  // the craft moves before each check
    engine::Physics2D::OverlapBoxAll({0, y}, s.craft->size, found);
    benchmark::DoNotOptimize(found.data());
    ++calls;
  }
  state.counters["allocs_per_query"] = static_cast<double>(allocations.load() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_OverlapBoxAll);

void BM_Distance(benchmark::State& state) {
  Scene s;
  auto* other = s.engine.GetWorld().CreateObject("Wall")->AddComponent<engine::BoxCollider2D>();
  other->size = {2, 2};
  s.craft->GetTransform().SetPosition({1.2f, 0.3f, 0});
  for (auto _ : state) benchmark::DoNotOptimize(engine::Physics2D::Distance(*other, *s.craft));
}
BENCHMARK(BM_Distance);

}  // namespace

void* operator new(std::size_t size) {
  // Relaxed order is enough for a plain tally that orders no other memory.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken here for exhaustion, so a request for 0 bytes
  // asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Has to match the malloc in operator new: memory from there goes back through free, in the sized
// form too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
