/*
 * Runs FrameStep frame by frame on a HeadlessPlatform, with the time passed in by hand, to check
 * focus, typing and the length of a run. Events are queued on the platform or come from a parsed
 * script, Run carries them into the engine, and the tests read the result from a journal, a text
 * field or the engine's frame counter. The order is the same throughout: build the world, make the
 * step, Open, Run repeatedly, Close.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/FrameStep.h"
#include "engine/app/Script.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/RunInBackground.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

// A headless host drives the same step as a window's: the window's policy holds on the headless
// platform, typing has one route, and the run's length rules are the step's.
namespace {

using Focus = engine::PlatformEvents::Focus;
using Kind = engine::InputEvent::Kind;

// Shared by the Noter component and the test that reads it. It outlives a test, so a test that
// uses it clears it first.
std::vector<std::string> journal;

// Notes each frame's pointer and each change of focus, as "down X,Y", "focus 0" ...
class Noter : public engine::Component {
  UPDRAFT_COMPONENT(Noter)
 protected:
  void OnApplicationFocus(bool focused) override { journal.push_back(std::string("focus ") + (focused ? "1" : "0")); }
  // The order of the questions matters: on the frame of a press the pointer also counts as held,
  // so asking for held first would hide "down".
  void Update() override {
    const engine::Vector2 p = engine::Input::PointerPosition();
    const char* state = engine::Input::PointerWentDown() ? "down" : engine::Input::PointerWentUp() ? "up"
                        : engine::Input::PointerHeld()   ? "held" : "free";
    // Coordinates are cut to whole numbers so that the journal can be compared as plain text.
    journal.push_back(std::string(state) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
  }
};

// At 10 frames per second a frame lasts 0.1 s, which matches the steps of 0.1 that the tests add
// to the time.
engine::RunOptions Headless() {
  engine::RunOptions options;
  options.headless = true;
  options.fps = 10;
  return options;
}

std::vector<engine::ScriptCommand> Script(const std::string& text) {
  engine::ParsedScript parsed = engine::ParseScript(text, "test");
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros work only in functions that return
  // void.
  EXPECT_EQ(parsed.error, "");
  return parsed.commands;
}

engine::PlatformEvents Look(Focus focus, std::vector<engine::InputEvent> input = {}) {
  engine::PlatformEvents look;
  look.focus = focus;
  look.input = std::move(input);
  return look;
}

TEST(FrameStep, OnTheHeadlessPlatformAPlayersGameStandsStillWithoutTheFocusAndLetsGoOfThePointerOnReturn) {
  journal.clear();
  testing_support::TestEngine e;
  e.World().CreateObject("N")->AddComponent<Noter>();
  engine::HeadlessPlatform platform;
  const engine::RunOptions options = Headless();
  engine::FrameStep step(*e, platform, options, {});
  ASSERT_TRUE(step.Open());
  // The input holds a press but no release. The "up 100,300" expected on return is therefore made
  // by the engine, so that nothing stays held after the focus comes back.
  const engine::PlatformEvents looks[] = {Look(Focus::Unchanged, {{Kind::PointerDown, {100, 300}}}),
                                          Look(Focus::Lost), Look(Focus::Unchanged), Look(Focus::Gained),
                                          Look(Focus::Unchanged)};
  double now = 0;
  for (const engine::PlatformEvents& look : looks) {
    // One look is queued before each Run, which pairs the looks with the steps one to one.
    platform.Queue().Push(look);
    step.Run(now += 0.1);
  }
  // Five steps leave five lines. The second gives just "focus 0" and the third nothing, as no
  // Update runs without the focus; the fourth gives both "focus 1" and the release, and the fifth
  // finds the pointer free.
  EXPECT_EQ(journal, (std::vector<std::string>{"down 100,300", "focus 0", "focus 1", "up 100,300", "free 100,300"}));
  EXPECT_EQ(step.CurrentActivity(), engine::FrameStep::Activity::Running);
  EXPECT_EQ(step.Close(), 0);
}

TEST(FrameStep, TypingReachesTheFieldWithTheNextFrameWhetherAScriptOrThePlatformTypesIt) {
  for (const bool scripted : {true, false}) {
    SCOPED_TRACE(scripted ? "a script's type" : "the platform's typing");
    testing_support::TestEngine e;
    engine::InputField* field = e.World().CreateObject("Name")->AddComponent<engine::InputField>();
    engine::HeadlessPlatform platform;
    engine::RunOptions options = Headless();
    // A set length wins over the script's own, so a second frame follows the typing and can show
    // that it is not delivered again.
    options.frames = 2;
    engine::FrameStep step(*e, platform, options, scripted ? Script("type ab c\n") : std::vector<engine::ScriptCommand>{});
    ASSERT_TRUE(step.Open());
    if (!scripted) platform.Queue().PushTyping("ab c");
    // Neither Open nor queueing may change the field; the text has to arrive with a frame.
    EXPECT_EQ(field->text, "");
    step.Run(0);
    EXPECT_EQ(field->text, "ab c");
    step.Run(0.1);
    EXPECT_EQ(field->text, "ab c") << "typed once";
    EXPECT_EQ(step.Close(), 0);
  }
}

// Without the focus a game stands still, but a screen that must go on keeps its frames (and its
// full rate); a script plays on whatever the window system says, unless it moves the focus itself.
TEST(FrameStep, WithoutTheFocusOnlyAScreenThatMustGoOnKeepsRunning) {
  struct Case {
    const char* name;
    bool mustGoOn;
    const char* script;             // empty: the platform's events move the focus
    std::uint64_t framesUnfocused;  // of the four frames between the loss and the return
  };
  const Case cases[] = {
      {"a player's game", false, "", 0},
      {"a player's network screen", true, "", 4},
      {"a script that moves the focus", false, "frames 1\nfocus out\nframes 5\nfocus in\nframes 2\n", 0},
      {"a script's network screen", true, "frames 1\nfocus out\nframes 5\nfocus in\nframes 2\n", 4},
      {"a script that leaves the focus to the window system", false, "frames 8\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine e;
    if (c.mustGoOn) e.World().CreateObject("Network")->AddComponent<engine::RunInBackground>();
    engine::HeadlessPlatform platform;
    engine::RunOptions options = Headless();
    options.frames = 8;
    // Decides who moves the focus in this case, so that the script and the platform's events do
    // not both do so.
    const bool scriptMovesFocus = std::string(c.script).find("focus") != std::string::npos;
    engine::FrameStep step(*e, platform, options, Script(c.script));
    ASSERT_TRUE(step.Open());
    double now = 0;
    std::uint64_t lost = 0;
    for (int frame = 0; frame < 8; ++frame) {
      // The platform's focus moves at the same frames as the scripts' (in effect from frame 2 to 5).
      if (!scriptMovesFocus && frame == 1) platform.Queue().Push(Look(Focus::Lost));
      if (!scriptMovesFocus && frame == 6) platform.Queue().Push(Look(Focus::Gained));
      step.Run(now += 0.1);
      if (frame == 1) {
        // Taken after the step that loses the focus, so it makes no difference whether that step
        // counted a frame itself.
        lost = e->GetClock().frameCount;
        EXPECT_EQ(step.CurrentActivity() == engine::FrameStep::Activity::Running, c.framesUnfocused > 0)
            << "a paced host keeps the full rate only for what runs";
      }
      if (frame == 5) {
        // Steps 2 to 5 lie between the two readings, and the return is queued only before step 6.
        // The difference is therefore 4 if the game went on and 0 if it stood still.
        EXPECT_EQ(e->GetClock().frameCount - lost, c.framesUnfocused);
      }
    }
    EXPECT_EQ(step.Close(), 0);
  }
}

// How many frames a run lasts, and that the step runs none once it is over.
TEST(FrameStep, ARunEndsBeforeTheFrameThatItsLengthOrItsScriptLeavesOut) {
  struct Case {
    const char* name;
    // When both optionals are unset, the script decides the length, and without a script the
    // default of ten seconds applies.
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    const char* script;
    std::uint64_t framesRun;
  };
  // At 10 frames per second, 0.5 seconds make 5 frames and the default ten seconds make 100. A tap
  // needs 2, one for the press and one for the release.
  const Case cases[] = {
      {"--frames", 3, std::nullopt, "", 3},
      {"--seconds at the fixed frame time", std::nullopt, 0.5, "", 5},
      {"nothing sets the length: ten seconds", std::nullopt, std::nullopt, "", 100},
      {"the script's last wait", std::nullopt, std::nullopt, "frames 4\n", 4},
      {"a tap's release is delivered before the end", std::nullopt, std::nullopt, "tap Target\n", 2},
      {"a set length wins over the script", 2, std::nullopt, "frames 4\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine e;
    // Gives the tap in one of the cases something to find; the other cases do not use it.
    e.World().CreateObject("Target")->AddComponent<engine::Widget>();
    engine::HeadlessPlatform platform;
    engine::RunOptions options = Headless();
    options.frames = c.frames;
    options.seconds = c.seconds;
    engine::FrameStep step(*e, platform, options, Script(c.script));
    ASSERT_TRUE(step.Open());
    // The limit of 1000 keeps a run that never ends from hanging the test. The longest case needs
    // 100 steps.
    for (int i = 0; i < 1000 && !step.Over(); ++i) step.Run(i * 0.1);
    EXPECT_TRUE(step.Over());
    EXPECT_EQ(e->GetClock().frameCount, c.framesRun);
    // A time far ahead must not wake a finished run, even though many frames would be due by then.
    step.Run(1000);
    EXPECT_EQ(e->GetClock().frameCount, c.framesRun) << "no frame once over";
    EXPECT_EQ(step.Close(), 0);
    EXPECT_EQ(step.Close(), 0) << "closing again changes nothing";
  }
}

}  // namespace
