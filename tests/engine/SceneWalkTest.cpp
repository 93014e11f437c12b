/*
 * Checks how a world hands out its live objects and components, and how the main camera is chosen
 * among them. A test builds a small tree with Make, flips switches or destroys parts, and compares
 * the visited items with an exact list, so order counts as much as membership. Walks go parent
 * first, then children, and the camera choice leans on the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

class SceneWalkTest : public ::testing::Test {
 protected:
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine_.World().CreateObject(name, parent);
  }
  // The visitor returns nothing, so the walk runs to its end; one that returns a bool can stop it
  // early.
  std::vector<std::string> ActiveNames() {
    std::vector<std::string> names;
    engine_.World().ForEachActive([&](engine::GameObject& o) { names.push_back(o.Name()); });
    return names;
  }

  testing_support::TestEngine engine_;
};

TEST_F(SceneWalkTest, ActiveObjectsComeInHierarchyOrderWithoutSwitchedOffBranches) {
  engine::GameObject* a = Make("A");
  Make("A1", a);
  engine::GameObject* a2 = Make("A2", a);
  Make("A2x", a2);
  engine::GameObject* b = Make("B");
  Make("B1", b);
  Make("C");
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"A", "A1", "A2", "A2x", "B", "B1", "C"}));
  // A2x goes with its parent: its own switch stays on, but a branch is skipped from the
  // switched-off object down.
  a2->SetActive(false);
  b->SetActive(false);
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"A", "A1", "C"}));
}

TEST_F(SceneWalkTest, AVisitorReturningFalseEndsTheWalk) {
  engine::GameObject* a = Make("A");
  Make("A1", a);
  Make("B");
  std::vector<std::string> seen;
  engine_.World().ForEachActive([&](engine::GameObject& o) {
    seen.push_back(o.Name());
    // A1 is noted before false is returned, so it is still in the list, while B after it is not
    // reached.
    return o.Name() != "A1";
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "A1"}));
}

TEST_F(SceneWalkTest, TypedWalkVisitsEnabledComponentsOfTheTypeAndItsSubtypes) {
  engine::GameObject* panel = Make("Panel");
  auto* image = panel->AddComponent<engine::Image>();
  auto* label = panel->AddComponent<engine::Text>();
  engine::GameObject* child = Make("Child", panel);
  auto* off = child->AddComponent<engine::Image>();
  auto* slider = child->AddComponent<engine::Slider>();
  engine::GameObject* hidden = Make("Hidden");
  hidden->AddComponent<engine::Text>();
  hidden->SetActive(false);
  // Two ways of being off: this Image is disabled on an active object, while the Text on Hidden is
  // enabled on an inactive one. The default walk must leave out both.
  off->SetEnabled(false);

  std::vector<const engine::Widget*> seen;
  engine_.World().ForEach<engine::Widget>([&](engine::Widget& w) { seen.push_back(&w); });
  EXPECT_EQ(seen, (std::vector<const engine::Widget*>{image, label, slider}));

  std::vector<const engine::Text*> texts;
  engine_.World().ForEach<engine::Text>([&](engine::Text& t) { texts.push_back(&t); });
  EXPECT_EQ(texts, (std::vector<const engine::Text*>{label}));

  seen.clear();
  engine_.World().ForEach<engine::Widget>([&](engine::Widget& w) { seen.push_back(&w); }, engine::World::Reach::All);
  const engine::Widget* hiddenText = hidden->GetComponent<engine::Text>();
  EXPECT_EQ(seen, (std::vector<const engine::Widget*>{image, label, off, slider, hiddenText}))
      << "everything not destroyed, switched off or not";
  // No frame runs before the next walk, so the slider has to be gone from Reach::All at once.
  engine_.World().DestroyComponent(slider);
  seen.clear();
  engine_.World().ForEach<engine::Widget>([&](engine::Widget& w) { seen.push_back(&w); }, engine::World::Reach::All);
  EXPECT_EQ(seen, (std::vector<const engine::Widget*>{image, label, off, hiddenText}));
}

TEST_F(SceneWalkTest, TheMainCameraFollowsTagsSwitchesAndNewCameras) {
  engine::GameObject* first = Make("First");
  auto* firstCamera = first->AddComponent<engine::Camera>();
  engine::GameObject* second = Make("Second");
  auto* secondCamera = second->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), firstCamera) << "untagged: the first live one";

  second->SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::Main(), secondCamera) << "a tag set after the last answer counts";
  // Here only the component is off, further down only the object. Either must pass the answer to
  // the untagged camera, although the tag stays set.
  secondCamera->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(), firstCamera);
  secondCamera->SetEnabled(true);
  EXPECT_EQ(engine::Camera::Main(), secondCamera);
  second->SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), firstCamera);
  second->SetActive(true);

  engine::GameObject* third = Make("Third");
  third->SetTag("MainCamera");
  auto* thirdCamera = third->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), secondCamera) << "the first tagged one in hierarchy order";
  third->SetParent(first);  // now before Second in hierarchy order
  EXPECT_EQ(engine::Camera::Main(), thirdCamera);

  engine_->RunFrame(1.0f / 60);
  // No frame runs between these calls and the questions after them, so a destroyed camera must
  // drop out of the answer immediately.
  engine::Destroy(third);
  EXPECT_EQ(engine::Camera::Main(), secondCamera);
  engine::Destroy(first);
  engine::Destroy(second);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

TEST_F(SceneWalkTest, TheMainCameraOfOneEngineIsNeverAnotherEnginesAnswer) {
  Make("Camera")->AddComponent<engine::Camera>();
  ASSERT_NE(engine::Camera::Main(), nullptr);
  {
    // Main() is static and answers for the newer engine while this one lives. Its scope ends
    // before the last check, which must find the first engine's camera again.
    testing_support::TestEngine other;
    EXPECT_EQ(engine::Camera::Main(), nullptr) << "the newer engine's world has no camera";
  }
  EXPECT_NE(engine::Camera::Main(), nullptr);
}

}  // namespace
