/*
 * Drives a 200 by 200 button through input frames and checks the pressed flag together with the
 * hooks. Each Pointer call runs one frame with a single event, so the expectations after it see
 * exactly what that event left behind. The list of heard strings shows the number of hook calls,
 * their order and the flag's value in one comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Pressable.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::InputEvent::Kind;

// Notes what the flag said when each hook ran.
class Noting : public engine::Pressable {
  UPDRAFT_COMPONENT(Noting)
 public:
  std::vector<std::string> heard;

 protected:
  void OnPress() override { heard.push_back(isPressed ? "press:set" : "press:clear"); }
  void OnRelease() override { heard.push_back(isPressed ? "release:set" : "release:clear"); }
};

class PressableTest : public ::testing::Test {
 protected:
  PressableTest() {
    engine::GameObject* o = engine_.World().CreateObject("Button");
    auto* image = o->AddComponent<engine::Image>();
    // The image supplies the area that is hit, 0 to 200 on both axes, so (100, 100) is inside it
    // and (600, 900) well outside.
    image->x = 0, image->y = 0, image->width = 200, image->height = 200;
    image->raycastTarget = true;
    button_ = o->AddComponent<Noting>();
  }
  void Pointer(Kind kind, engine::Vector2 at) { engine_.Frames(1, 1.0f / 60, {{kind, at}}); }

  testing_support::TestEngine engine_;
  Noting* button_ = nullptr;
};

TEST_F(PressableTest, TheFlagHoldsFromThePressToTheReleaseWhereverTheReleaseIs) {
  Pointer(Kind::PointerDown, {100, 100});
  EXPECT_TRUE(button_->isPressed);
  Pointer(Kind::PointerUp, {600, 900});
  EXPECT_FALSE(button_->isPressed) << "a release off the button still ends the press";
  EXPECT_EQ(button_->heard, (std::vector<std::string>{"press:set", "release:clear"}))
      << "each hook runs once, after the flag has changed";
}

TEST_F(PressableTest, APressElsewhereLeavesTheFlagAloneAndAClearedFlagStaysClearedUntilTheNextPress) {
  Pointer(Kind::PointerDown, {600, 900});
  Pointer(Kind::PointerUp, {100, 100});
  EXPECT_FALSE(button_->isPressed);
  EXPECT_TRUE(button_->heard.empty()) << "the release of a press that began elsewhere is not the button's";

  Pointer(Kind::PointerDown, {100, 100});
  button_->isPressed = false;  // the owner has acted on the press
  // The pointer is still down during these frames; a flag recomputed from the held pointer would
  // be set again here.
  engine_.Frames(2);
  EXPECT_FALSE(button_->isPressed) << "one press acts once";
  // The held press has to end before the next PointerDown can count as a new one.
  Pointer(Kind::PointerUp, {100, 100});
  Pointer(Kind::PointerDown, {100, 100});
  EXPECT_TRUE(button_->isPressed);
}

}  // namespace
