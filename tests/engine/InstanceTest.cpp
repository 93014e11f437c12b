/*
 * Checks three ways for a component to claim its class's static reference from Awake: a duplicate
 * loses its whole object, loses just itself, or takes the reference over. Awake runs inside
 * AddComponent, so the outcome can be checked right after that call, without a frame. The
 * references are static and outlive each test's engine, so the tests depend on one from an earlier
 * engine counting as empty; otherwise the next test's first manager would be taken for a
 * duplicate.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/TestEngine.h"

namespace {

// Start and Update calls of PlainManager objects together. It outlives a test, so the test that
// reads it sets it to zero first.
int plainUpdates = 0;

class PlainManager : public engine::Component {
  UPDRAFT_COMPONENT(PlainManager)
 public:
  static inline engine::InstanceRef<PlainManager> Instance;
  bool registered = false;

 protected:
  // The result is kept so that a test can see which of two managers won.
  void Awake() override { registered = engine::RegisterSingleton(Instance, *this); }
  void Start() override { ++plainUpdates; }
  void Update() override { ++plainUpdates; }
};

class NetManager : public engine::Component {
  UPDRAFT_COMPONENT(NetManager)
 public:
  static inline engine::InstanceRef<NetManager> Instance;

 protected:
  void Awake() override { engine::RegisterNetworkSingleton(Instance, *this); }
};

class StatsManager : public engine::Component {
  UPDRAFT_COMPONENT(StatsManager)
 public:
  static inline engine::InstanceRef<StatsManager> Instance;

 protected:
  void Awake() override { engine::TakeOverInstance(Instance, *this); }
};

// A bystander on the duplicate's object, there to show that the object and its other components
// survive.
class Marker : public engine::Component {
  UPDRAFT_COMPONENT(Marker)
};

TEST(InstanceTest, ADuplicateManagerDestroysItsObjectBeforeAnyFrameHook) {
  testing_support::TestEngine e;
  plainUpdates = 0;
  PlainManager* first = e.World().CreateObject("First")->AddComponent<PlainManager>();
  engine::GameObject* second = e.World().CreateObject("Second");
  PlainManager* duplicate = second->AddComponent<PlainManager>();
  EXPECT_TRUE(first->registered);
  // Reads the duplicate after its object was destroyed, so destroying must leave the component's
  // memory in place for now.
  EXPECT_FALSE(duplicate->registered);
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(PlainManager::Instance.Get(), first);
  e.Frames(3);
  EXPECT_EQ(plainUpdates, 4) << "one Start and three Updates, all of the first manager";
}

TEST(InstanceTest, TheNetworkFormRemovesOnlyTheDuplicateComponent) {
  testing_support::TestEngine e;
  NetManager* first = e.World().CreateObject("A")->AddComponent<NetManager>();
  engine::GameObject* b = e.World().CreateObject("B");
  b->AddComponent<Marker>();
  b->AddComponent<NetManager>();
  EXPECT_FALSE(b->IsDestroyed());
  EXPECT_NE(b->GetComponent<Marker>(), nullptr);
  // Lookup passes over the removed component at once, although the component list is checked only
  // after a frame has ended.
  EXPECT_EQ(b->GetComponent<NetManager>(), nullptr);
  EXPECT_EQ(NetManager::Instance.Get(), first);
  e.Frames(1);
  EXPECT_EQ(b->Components().size(), 1u) << "the removed component is gone at the end of the frame";
}

TEST(InstanceTest, TakeOverReplacesTheReferenceWithoutATest) {
  testing_support::TestEngine e;
  e.World().CreateObject("A")->AddComponent<StatsManager>();
  StatsManager* second = e.World().CreateObject("B")->AddComponent<StatsManager>();
  EXPECT_EQ(StatsManager::Instance.Get(), second);
}

TEST(InstanceTest, AnInstanceOfAnUnloadedScreenCountsAsNone) {
  // The screen data names the component by the text "PlainManager", which the registry has to know
  // before the screen is loaded.
  engine::ComponentRegistry::Register<PlainManager>();
  engine::DataLibrary library;
  library.AddScreen("One", {{"objects", {{{"name", "M"}, {"components", {{{"type", "PlainManager"}}}}}}}});
  library.AddScreen("Two", {{"objects", nlohmann::json::array()}});
  testing_support::TestEngine e(std::move(library));
  e->LoadNow("One");
  ASSERT_TRUE(PlainManager::Instance);
  // Unlike LoadNow this only asks for the change, so the old manager still resolves until the
  // frame below has run.
  e->LoadScreen("Two");
  EXPECT_TRUE(PlainManager::Instance) << "the load waits for the end of the frame";
  e.Frames(1);
  EXPECT_FALSE(PlainManager::Instance);
  EXPECT_EQ(PlainManager::Instance.Get(), nullptr);
}

TEST(InstanceTest, AReferenceFromAnEarlierEngineNeverResolves) {
  engine::ObjectRef stale;
  {
    testing_support::TestEngine first;
    stale = first.World().CreateObject("Old");
  }
  testing_support::TestEngine second;
  // Both engines make one object in the same way, so a reference that went by a plain index or
  // count could wrongly find this one.
  second.World().CreateObject("New");
  EXPECT_EQ(stale.Get(), nullptr);
}

}  // namespace
