#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::InputEvent::Kind;
using testing_support::TestEngine;

// The facades read what the current engine installed: a nested engine's clock and input while it
// lives, the outer engine's again once it has gone, and a time scale set reaches only the engine
// that is current.
TEST(TimeAndInputFacadeTest, FollowTheCurrentEngineAndGoBackToTheOuterOne) {
  TestEngine outer;
  outer.Frames(1, 0.5f, {{Kind::PointerDown, {10, 20}}});
  EXPECT_EQ(engine::Time::FrameCount(), 1u);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.5f);
  EXPECT_TRUE(engine::Input::PointerHeld());
  {
    TestEngine nested;
    nested.Frames(3, 0.25f);
    EXPECT_EQ(engine::Time::FrameCount(), 3u);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FALSE(engine::Input::PointerHeld()) << "the outer engine's press";
    engine::Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(nested->GetClock().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(outer->GetClock().timeScale, 1.0f);
  }
  EXPECT_EQ(engine::Time::FrameCount(), 1u);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(engine::Input::PointerHeld());
  EXPECT_EQ(engine::Input::PointerPosition(), (engine::Vector2{10, 20}));
}

// Once the last engine has gone the facades read no clock of a destroyed engine: time stands at 0
// and nothing is pressed.
TEST(TimeAndInputFacadeTest, StandStillWhenTheLastEngineHasGone) {
  ASSERT_EQ(engine::Engine::Current(), nullptr) << "an engine of another test is still alive";
  {
    TestEngine gone;
    gone.Frames(5, 0.1f, {{Kind::PointerDown, {5, 5}}});
    gone->RunFrame(0.1f, {{Kind::Back, {}}});
    ASSERT_TRUE(engine::Input::PointerHeld());
    ASSERT_TRUE(engine::Input::BackPressed());
  }
  EXPECT_EQ(engine::Time::FrameCount(), 0u);
  EXPECT_EQ(engine::Time::GameTime(), 0.0);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_FALSE(engine::Input::PointerWentDown());
  EXPECT_FALSE(engine::Input::PointerHeld());
  EXPECT_FALSE(engine::Input::BackPressed());
}

}  // namespace
