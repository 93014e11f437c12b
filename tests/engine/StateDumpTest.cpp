/*
 * Checks when a state dump carries a section for a registered component type and what stands in
 * it. Three small components cover the cases: a singleton that describes itself, a type with
 * several instances, and a singleton that keeps the default and describes nothing. The sections
 * are registered once up front, then dumps are built at three moments: before the components
 * exist, after a frame with them in place, and after one has been destroyed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"
#include "engine/runtime/StateDump.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

class Beacon : public engine::Component {
  UPDRAFT_COMPONENT(Beacon)
 public:
  static inline engine::InstanceRef<Beacon> Instance;
  int level = 0;
  void Describe(json& out) const override { out = {{"level", level}}; }

 protected:
  void Awake() override { engine::RegisterSingleton(Instance, *this); }
};

class Lamp : public engine::Component {
  UPDRAFT_COMPONENT(Lamp)
 public:
  int number = 0;
  void Describe(json& out) const override { out = {{"number", number}, {"lit", GetGameObject().ActiveInHierarchy()}}; }
};

// Describes nothing: the default.
class Silent : public engine::Component {
  UPDRAFT_COMPONENT(Silent)
 public:
  static inline engine::InstanceRef<Silent> Instance;

 protected:
  void Awake() override { engine::RegisterSingleton(Instance, *this); }
};

TEST(StateDumpTest, SectionsComeFromWhatLiveComponentsDescribe) {
  engine::StateDump::RegisterInstance("TestBeacon", Beacon::Instance);
  engine::StateDump::RegisterEach<Lamp>("TestLamps");
  engine::StateDump::RegisterInstance("TestSilent", Silent::Instance);
  testing_support::TestEngine e;
  for (const char* section : {"TestBeacon", "TestLamps", "TestSilent"})
    EXPECT_FALSE(engine::StateDump::Build(*e).contains(section)) << section << " without its component";

  engine::GameObject* beacon = e.World().CreateObject("Beacon");
  beacon->AddComponent<Beacon>()->level = 7;
  beacon->AddComponent<Silent>();
  engine::GameObject* first = e.World().CreateObject("First");
  first->AddComponent<Lamp>()->number = 1;
  engine::GameObject* child = e.World().CreateObject("Child", first);
  child->AddComponent<Lamp>()->number = 2;
  engine::GameObject* off = e.World().CreateObject("Off");
  off->AddComponent<Lamp>()->number = 3;
  // Lamp 3 is switched off after its component was added: ActiveInHierarchy then gives false, and
  // the list must still hold it, with "lit" false.
  off->SetActive(false);
  e.Frames(1);

  const json dump = engine::StateDump::Build(*e);
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
  EXPECT_EQ(dump["TestBeacon"], (json{{"level", 7}}));
  EXPECT_EQ(dump["TestLamps"], json::parse(R"([{"number": 1, "lit": true}, {"number": 2, "lit": true},
                                                {"number": 3, "lit": false}])"))
      << "depth first from the roots in creation order, switched-off ones too";
  EXPECT_FALSE(dump.contains("TestSilent")) << "a component that describes nothing gives no section";
  EXPECT_TRUE(dump.contains("frame"));

  e.World().Destroy(beacon);
  e.Frames(1);
  EXPECT_FALSE(engine::StateDump::Build(*e).contains("TestBeacon")) << "the section goes with its component";
}

}  // namespace
