#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// A three-level chain: Grand at the origin, Parent two to its right, Leaf one further; and Other,
// a root at (10, 10). A transform keeps its world values until something up its chain changes.
struct Chain {
  engine::World world;
  engine::GameObject* grand = world.CreateObject("Grand");
  engine::GameObject* parent = world.CreateObject("Parent", grand);
  engine::GameObject* leaf = world.CreateObject("Leaf", parent);
  engine::GameObject* other = world.CreateObject("Other");
  Chain() {
    parent->GetTransform().SetLocalPosition({2, 0, 0});
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    other->GetTransform().SetLocalPosition({10, 10, 0});
  }
};

// Each change comes after the leaf's world values have been read, and they follow it.
TEST(Transform, WorldValuesFollowEveryChangeUpTheChain) {
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
    engine::Vector2 position;  // the leaf's afterwards
    float rotationZ;
    engine::Vector2 scale;
  };
  const Case cases[] = {
      {"grand moved", [](Chain& c) { c.grand->GetTransform().SetLocalPosition({0, 5, 0}); }, {3, 5}, 0, {1, 1}},
      {"grand turned", [](Chain& c) { c.grand->GetTransform().Rotate({0, 0, 90}); }, {0, 3}, 90, {1, 1}},
      {"parent scaled", [](Chain& c) { c.parent->GetTransform().SetLocalScale({2, 3, 1}); }, {4, 0}, 0, {2, 3}},
      {"parent turned half way", [](Chain& c) { c.parent->GetTransform().SetLocalEulerAngles({0, 0, 180}); },
       {1, 0}, 180, {1, 1}},
      {"leaf moved in the world", [](Chain& c) { c.leaf->GetTransform().SetPosition({-4, 1, 0}); }, {-4, 1}, 0,
       {1, 1}},
      {"leaf moved to another parent, which then moves",
       [](Chain& c) {
         c.leaf->SetParent(c.other);
         c.other->GetTransform().Translate({1, 0, 0});
         c.grand->GetTransform().Translate({0, 7, 0});  // no longer above the leaf
       },
       {4, 0}, 0, {1, 1}},
      {"parent moved to the root, then grand moves",
       [](Chain& c) {
         c.parent->SetParent(nullptr);
         c.grand->GetTransform().Translate({0, 7, 0});
       },
       {3, 0}, 0, {1, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Chain c;
    const engine::Transform& leaf = c.leaf->GetTransform();
    ASSERT_NEAR(leaf.Position().x, 3, 1e-5f);
    ASSERT_EQ(leaf.RotationZ(), 0);
    test.change(c);
    const engine::Vector3 p = leaf.Position();
    EXPECT_NEAR(p.x, test.position.x, 1e-5f);
    EXPECT_NEAR(p.y, test.position.y, 1e-5f);
    EXPECT_NEAR(leaf.RotationZ(), test.rotationZ, 1e-5f);
    EXPECT_NEAR(leaf.LossyScale().x, test.scale.x, 1e-6f);
    EXPECT_NEAR(leaf.LossyScale().y, test.scale.y, 1e-6f);
    // A point beside the leaf, in its own frame, lands where its world values put it.
    const engine::Vector3 beside = leaf.TransformPoint({1, 0, 0});
    const float r = test.rotationZ * engine::Mathf::Deg2Rad;
    EXPECT_NEAR(beside.x, p.x + test.scale.x * std::cos(r), 1e-5f);
    EXPECT_NEAR(beside.y, p.y + test.scale.x * std::sin(r), 1e-5f);
  }
}

}  // namespace
