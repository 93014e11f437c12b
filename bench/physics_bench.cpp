// The physics queries among 300 colliders (boxes, circles and hexagons along a course six units
// wide and a hundred high, a third of them turned), the way the craft, the gold and the missiles use
// them, and the heap allocations each query makes in steady state (the goal is none): C++
// allocations through the replaced operator new, and every malloc, which also sees Box2D's own.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace {

constexpr int kColliders = 300;
constexpr float kCourseHeight = 100;

engine::DataDirectory OpenScratch() {
  const auto dir = std::filesystem::temp_directory_path() / "updraft-physics-bench";
  std::filesystem::create_directories(dir);
  return std::move(*engine::DataDirectory::Open(dir));
}

struct Course {
  Course() : engine({}, OpenScratch()) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-3, 3), y(0, kCourseHeight), angle(0, 180);
    for (int i = 0; i < kColliders; ++i) {
      engine::GameObject* o = engine.GetWorld().CreateObject("Obstacle");
      o->GetTransform().SetPosition({x(random), y(random), 0});
      if (i % 3 == 0) o->GetTransform().SetLocalEulerAngles({0, 0, angle(random)});
      switch (i % 3) {
        case 0:
          o->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 0.5f};
          break;
        case 1:
          o->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
          break;
        default: {
          auto* hexagon = o->AddComponent<engine::PolygonCollider2D>();
          for (int k = 0; k < 6; ++k)
            hexagon->points.Edit().push_back(
                {0.5f * std::cos(static_cast<float>(k) * 1.0472f), 0.5f * std::sin(static_cast<float>(k) * 1.0472f)});
          break;
        }
      }
      obstacles.push_back(o->GetComponent<engine::Collider2D>());
    }
    craft = engine.GetWorld().CreateObject("Craft")->AddComponent<engine::BoxCollider2D>();
    craft->size = {0.6f, 0.8f};
    engine.RunFrame(1.0f / 60);
    // One climb through the course first, so that every scratch buffer has reached its size.
    std::vector<engine::Collider2D*> found;
    for (float at = 0; at < kCourseHeight; at += 0.05f) {
      engine::Physics2D::OverlapBoxAll({0.3f, at}, craft->size, found);
      engine::Physics2D::OverlapCircleAll({-1, at}, 0.5f, found);
    }
  }
  // The craft climbs a little before each check, as it does every physics step.
  engine::Vector2 Climb() {
    y = y > kCourseHeight ? 0 : y + 0.05f;
    craft->GetTransform().SetPosition({0.3f, y, 0});
    return {0.3f, y};
  }

  engine::Engine engine;
  std::vector<engine::Collider2D*> obstacles;
  engine::BoxCollider2D* craft;
  float y = 0;
};

// Counts what the queries alone allocate: the benchmark loop itself may allocate at its start and
// end, so only the span of each query is counted.
class Allocations {
 public:
  template <class F>
  void Count(F&& query) {
    const std::uint64_t news = bench::AllocationCount();
    const std::uint64_t heap = bench::MallocCount();
    query();
    news_ += bench::AllocationCount() - news;
    heap_ += bench::MallocCount() - heap;
  }
  void Report(benchmark::State& state) const {
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_query"] = static_cast<double>(news_) / n;
    state.counters["mallocs_per_query"] = static_cast<double>(heap_) / n;
  }

 private:
  std::uint64_t news_ = 0;
  std::uint64_t heap_ = 0;
};

// The craft's check: an unrotated box of its size where it now is. Arg: how many obstacles move
// between two checks as well (swinging and oscillating hazards).
void BM_OverlapBoxAll(benchmark::State& state) {
  Course course;
  const auto moving = static_cast<std::size_t>(state.range(0));
  std::vector<engine::Collider2D*> found(kColliders);  // a caller's kept vector, at its full size
  float phase = 0;
  std::size_t hits = 0;
  Allocations counted;
  for (auto _ : state) {
    const engine::Vector2 at = course.Climb();
    phase += 0.01f;
    for (std::size_t i = 0; i < moving; ++i)
      course.obstacles[i]->GetTransform().SetLocalEulerAngles({0, 0, phase * 57.3f});
    counted.Count([&] { engine::Physics2D::OverlapBoxAll(at, course.craft->size, found); });
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  counted.Report(state);
  state.counters["found_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapBoxAll)->Arg(0)->Arg(10)->Arg(300)->Unit(benchmark::kNanosecond);

// The gold spawner's free-place test.
void BM_OverlapCircleAll(benchmark::State& state) {
  Course course;
  std::vector<engine::Collider2D*> found(kColliders);
  float y = 0;
  Allocations counted;
  for (auto _ : state) {
    y = y > kCourseHeight ? 0 : y + 0.05f;
    counted.Count([&] { engine::Physics2D::OverlapCircleAll({-1, y}, 0.5f, found); });
    benchmark::DoNotOptimize(found.data());
  }
  counted.Report(state);
}
BENCHMARK(BM_OverlapCircleAll);

// A gold piece's own check against what overlaps its box.
void BM_OverlapCollider(benchmark::State& state) {
  Course course;
  std::vector<engine::Collider2D*> found(kColliders);
  Allocations counted;
  for (auto _ : state) {
    course.Climb();
    counted.Count([&] { engine::Physics2D::OverlapCollider(*course.craft, found); });
    benchmark::DoNotOptimize(found.data());
  }
  counted.Report(state);
}
BENCHMARK(BM_OverlapCollider);

// The push-out step after a contact. Arg: 0 a box overlapping the craft, 1 a circle, 2 a hexagon,
// 3 a box clear of it.
void BM_Distance(benchmark::State& state) {
  Course course;
  engine::GameObject* o = course.engine.GetWorld().CreateObject("Other");
  engine::Collider2D* other = nullptr;
  switch (state.range(0)) {
    case 1:
      other = o->AddComponent<engine::CircleCollider2D>();
      break;
    case 2: {
      auto* hexagon = o->AddComponent<engine::PolygonCollider2D>();
      for (int k = 0; k < 6; ++k)
        hexagon->points.Edit().push_back(
            {std::cos(static_cast<float>(k) * 1.0472f), std::sin(static_cast<float>(k) * 1.0472f)});
      other = hexagon;
      break;
    }
    default:
      other = o->AddComponent<engine::BoxCollider2D>();
      break;
  }
  o->GetTransform().SetLocalEulerAngles({0, 0, 20});
  const float gap = state.range(0) == 3 ? 2.0f : 0.0f;
  course.craft->GetTransform().SetPosition({0.7f + gap, 0.2f, 0});
  bool overlapped = false;
  Allocations counted;
  for (auto _ : state) {
    engine::ColliderDistance2D d;
    counted.Count([&] { d = engine::Physics2D::Distance(*other, *course.craft); });
    overlapped = d.isOverlapped;
    benchmark::DoNotOptimize(d);
  }
  counted.Report(state);
  state.SetLabel(overlapped ? "overlapping" : "apart");
}
BENCHMARK(BM_Distance)->DenseRange(0, 3);

// What moving objects beside the course cost: a hundred of them sway (and, with Arg 2, turn) a
// little before each of the craft's checks, which never comes near them. Arg: 0 the objects have no
// collider, 1 each has a box collider, 2 each has one that also turns. Between 0 and the others
// lies what a moved collider costs, whether its mover pays it or the next query.
void BM_MoveBesideTheCourse(benchmark::State& state) {
  Course course;
  std::vector<engine::Transform*> movers;
  for (int i = 0; i < 100; ++i) {
    engine::GameObject* o = course.engine.GetWorld().CreateObject("Swinging");
    o->GetTransform().SetPosition({40, kCourseHeight * static_cast<float>(i) / 100, 0});
    if (state.range(0) > 0) o->AddComponent<engine::BoxCollider2D>()->size = {2, 0.5f};
    movers.push_back(&o->GetTransform());
  }
  const bool turns = state.range(0) == 2;
  std::vector<engine::Collider2D*> found(kColliders);
  float phase = 0;
  for (auto _ : state) {
    phase += 0.05f;
    const float dx = 0.2f * std::sin(phase), angle = 10 * std::sin(phase);
    for (engine::Transform* t : movers) {
      const engine::Vector3 p = t->Position();
      t->SetPosition({40 + dx, p.y, 0});
      if (turns) t->SetLocalEulerAngles({0, 0, angle});
    }
    engine::Physics2D::OverlapBoxAll(course.Climb(), course.craft->size, found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_MoveBesideTheCourse)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// The bounds a free-place test reads for each collider it finds.
void BM_GetBounds(benchmark::State& state) {
  Course course;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(course.obstacles[i]->GetBounds());
    i = (i + 1) % course.obstacles.size();
  }
}
BENCHMARK(BM_GetBounds);

}  // namespace

BENCHMARK_MAIN();
