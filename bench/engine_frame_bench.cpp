// One headless frame of the bare engine with 1,000 active objects, each with a per-frame and a
// physics-step component: the cost of the frame loop itself, and the heap allocations it makes in
// steady state (the goal is none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"

namespace {


class Spinner : public engine::Component {
  UPDRAFT_COMPONENT(Spinner)
 protected:
  void Update() override { GetTransform().Rotate({0, 0, 90 * engine::Time::DeltaTime()}); }
};

class Climber : public engine::Component {
  UPDRAFT_COMPONENT(Climber)
 protected:
  void FixedUpdate() override { GetTransform().Translate({0, engine::Time::DeltaTime(), 0}); }
};

void BM_EngineFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "updraft-engine-bench";
  std::filesystem::create_directories(dir);
  auto data = engine::DataDirectory::Open(dir);
  engine::Engine e({}, std::move(*data));
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* o = e.GetWorld().CreateObject("Object");
    o->AddComponent<Spinner>();
    o->AddComponent<Climber>();
  }
  for (int i = 0; i < 120; ++i) e.RunFrame(1.0f / 60);  // every Start has run

  const std::vector<engine::InputEvent> none;
  std::uint64_t frames = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    e.RunFrame(1.0f / 60, none);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace


BENCHMARK_MAIN();
