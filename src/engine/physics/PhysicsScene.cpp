#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/ColliderBody.h"

namespace engine::detail {
namespace {

// Colliders whose tight bounds are further apart than this skip the exact test. The margin is far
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
  entries_.reserve(kLiveReserve);
}

PhysicsScene::~PhysicsScene() = default;

int PhysicsScene::CreateProxy(const b2AABB& bounds, Collider2D& collider) {
  entries_.push_back({bounds, &collider});
  return static_cast<int>(entries_.size()) - 1;
}

void PhysicsScene::MoveProxy(int proxy, const b2AABB& bounds) { entries_[static_cast<std::size_t>(proxy)].bounds = bounds; }

// The last entry takes the place of the one removed, and its collider learns its new place.
void PhysicsScene::DestroyProxy(int proxy) {
  const auto i = static_cast<std::size_t>(proxy);
  assert(i < entries_.size());
  entries_[i] = entries_.back();
  entries_.pop_back();
  if (i < entries_.size()) entries_[i].collider->Body().MovedProxy(proxy);
}

void PhysicsScene::AddLive(ColliderBody& body) {
  body.liveIndex = live_.size();
  live_.push_back(&body);
  // Every entry is a live collider's: growing the list here keeps filing free of allocations.
  if (entries_.capacity() < live_.capacity()) entries_.reserve(live_.capacity());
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
  for (const Entry& entry : entries_) {
    if (Apart(entry.bounds, bounds) || entry.collider == exclude) continue;
    if (Overlaps(query, entry.collider->Body().Placed())) results.push_back(entry.collider);
  }
  std::sort(results.begin(), results.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

}  // namespace engine::detail
