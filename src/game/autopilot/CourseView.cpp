#include "game/autopilot/CourseView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"

namespace game {
namespace {

struct Box {
  engine::Vector2 min, max;
};

Box BoundsOf(const std::vector<engine::Vector2>& points) {
  Box b{points.front(), points.front()};
  for (const engine::Vector2 p : points) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

bool Dangerous(const engine::GameObject& o) { return o.CompareTag("Hazard") || o.CompareTag("CrushingWallBeneath"); }

}  // namespace

void CourseView::Look(engine::World& world, engine::Vector2 viewMin, engine::Vector2 viewMax, double time) {
  ++look_;
  hazards_.clear();
  gold_.clear();
  std::vector<engine::GameObject*> stack(world.Roots().begin(), world.Roots().end());
  std::vector<engine::Vector2> outline;
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    for (engine::GameObject* child : o->Children()) stack.push_back(child);
    if (o->CompareTag("Gold")) {
      const engine::Vector3 p = o->GetTransform().Position();
      if (p.x >= viewMin.x && p.x <= viewMax.x && p.y >= viewMin.y && p.y <= viewMax.y) gold_.push_back({p.x, p.y});
      continue;
    }
    if (!Dangerous(*o)) continue;
    // An object drawn in layers (outline, fill, glint) is seen by its largest layer.
    const engine::ShapeRenderer* largest = nullptr;
    float largestArea = -1;
    for (const auto& c : o->Components()) {
      const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(c.get());
      if (!shape || !shape->Enabled()) continue;
      shape->WorldOutline(outline);
      const Box b = BoundsOf(outline);
      const float area = (b.max.x - b.min.x) * (b.max.y - b.min.y);
      if (area > largestArea) {
        largestArea = area;
        largest = shape;
      }
    }
    if (!largest) continue;
    FlightPlanner::Shape seen;
    largest->WorldOutline(seen.points);
    const Box b = BoundsOf(seen.points);
    if (b.max.x < viewMin.x || b.min.x > viewMax.x || b.max.y < viewMin.y || b.min.y > viewMax.y) continue;
    Seen& before = previous_[o->Id().serial];
    // Speeds only from looks at the frames just before: a pooled copy placed anew has not moved, it jumped.
    if (before.look != look_ - 1 ||
        (!before.history.empty() && before.history.back().points.size() != seen.points.size()))
      before.history.clear();
    if (before.history.size() == kHistory) before.history.erase(before.history.begin());
    before.history.push_back({time, seen.points});
    before.look = look_;
    const Seen::Snapshot& oldest = before.history.front();
    const float dt = static_cast<float>(time - oldest.time);
    if (dt > 0) {
      seen.velocity.resize(seen.points.size());
      for (std::size_t i = 0; i < seen.points.size(); ++i) seen.velocity[i] = (seen.points[i] - oldest.points[i]) / dt;
    }
    hazards_.push_back(std::move(seen));
  }
  // Forget what has not been seen for a while, so that the memory does not outlive its objects.
  std::erase_if(previous_, [this](const auto& entry) { return entry.second.look < look_ - 1; });
}

}  // namespace game
