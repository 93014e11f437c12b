#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/ColliderBody.h"

namespace engine::detail {
namespace {

// Candidates whose tight bounds are further apart than this skip the exact test. The margin is far
// above the rounding of the exact test, so the two never disagree about a pair.
constexpr float kBoundsMargin = 1e-3f;

std::vector<std::unique_ptr<PhysicsScene>>& Scenes() {
  static std::vector<std::unique_ptr<PhysicsScene>> scenes;
  return scenes;
}

bool Apart(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x - b.upperBound.x > kBoundsMargin || b.lowerBound.x - a.upperBound.x > kBoundsMargin ||
         a.lowerBound.y - b.upperBound.y > kBoundsMargin || b.lowerBound.y - a.upperBound.y > kBoundsMargin;
}

// Collects the colliders whose fat bounds meet the query's, in the tree's order.
struct Collect {
  const b2DynamicTree& tree;
  std::vector<Collider2D*>& found;
  bool QueryCallback(int32 proxy) {
    found.push_back(static_cast<Collider2D*>(tree.GetUserData(proxy)));
    return true;
  }
};

}  // namespace

PhysicsScene& PhysicsScene::Acquire(const World& world) {
  PhysicsScene* scene = Find(&world);
  if (!scene) scene = Scenes().emplace_back(std::make_unique<PhysicsScene>(world)).get();
  ++scene->colliders_;
  return *scene;
}

void PhysicsScene::Release(PhysicsScene& scene) {
  assert(scene.colliders_ > 0);
  if (--scene.colliders_ > 0) return;
  std::erase_if(Scenes(), [&](const std::unique_ptr<PhysicsScene>& s) { return s.get() == &scene; });
}

PhysicsScene* PhysicsScene::Find(const World* world) {
  if (!world) return nullptr;
  for (const auto& s : Scenes())
    if (s->owner_ == world) return s.get();
  return nullptr;
}

std::size_t PhysicsScene::SceneCount() { return Scenes().size(); }

PhysicsScene::PhysicsScene(const World& world) : owner_(&world) {
  live_.reserve(kLiveReserve);
  candidates_.reserve(kLiveReserve);
}

PhysicsScene::~PhysicsScene() = default;

int PhysicsScene::CreateProxy(const b2AABB& bounds, Collider2D& collider) {
  ++proxies_;
  return tree_.CreateProxy(bounds, &collider);
}

// The tree reinserts a proxy only when its shape left the fattened bounds it was filed under.
void PhysicsScene::MoveProxy(int proxy, const b2AABB& bounds) { tree_.MoveProxy(proxy, bounds, b2Vec2_zero); }

void PhysicsScene::DestroyProxy(int proxy) {
  --proxies_;
  tree_.DestroyProxy(proxy);
}

void PhysicsScene::AddLive(ColliderBody& body) {
  body.liveIndex = live_.size();
  live_.push_back(&body);
  // A query never has more candidates than there are live colliders: growing the scratch here
  // keeps the queries themselves free of allocations.
  if (candidates_.capacity() < live_.capacity()) candidates_.reserve(live_.capacity());
}

void PhysicsScene::RemoveLive(ColliderBody& body) {
  const std::size_t i = body.liveIndex;
  assert(i < live_.size() && live_[i] == &body);
  live_[i] = live_.back();
  live_[i]->liveIndex = i;
  live_.pop_back();
}

void PhysicsScene::SyncAll() {
  const std::uint64_t transforms = Transform::NewestVersion(), edits = ShapeEdits();
  if (transforms == transformsSynced_ && edits == editsSynced_) return;
  for (ColliderBody* body : live_) body->Sync();
  transformsSynced_ = transforms;
  editsSynced_ = edits;
}

void PhysicsScene::Overlap(const PlacedShape& query, const b2AABB& bounds, const Collider2D* exclude,
                           std::vector<Collider2D*>& results) {
  results.clear();
  // Room for every live collider, and then some: a caller's vector grows at its first query and
  // again only when the live list itself grows, however the colliders gather over time.
  if (results.capacity() < ResultRoom()) results.reserve(ResultRoom());
  candidates_.clear();
  Collect collect{tree_, candidates_};
  tree_.Query(&collect, bounds);
  for (Collider2D* c : candidates_) {
    if (c == exclude) continue;
    const ColliderBody& body = c->Body();
    if (Apart(body.WorldBounds(), bounds)) continue;
    if (Overlaps(query, body.Placed())) results.push_back(c);
  }
  std::sort(results.begin(), results.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

}  // namespace engine::detail
