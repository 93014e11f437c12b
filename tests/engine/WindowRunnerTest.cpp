/*
 * Runs the window loop against a fake platform and checks what reaches the game: frames, focus and
 * pause changes, pointer, keyboard play, typing, sound, vibration and the player's settings. A
 * test builds an engine with noting components, fills the platform's list of events, and calls
 * RunWindow, which returns once the list has run out. The components write what they see into one
 * shared journal, which is then compared whole, so both the order and the number of entries count.
 * The fake platform keeps its own counts of pictures and waits beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/DesktopHost.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/GameObject.h"
#include "engine/device/NoVibration.h"
#include "engine/device/Vibration.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Display.h"
#include "engine/runtime/Pilot.h"
#include "engine/ui/InputField.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

// Shared by the noting components of every test here, so a test that compares it clears it first.
std::vector<std::string> journal;

// Notes focus changes and frames as "NAME:focus 0/1" and "NAME:update".
class FocusNoter : public engine::Component {
  UPDRAFT_COMPONENT(FocusNoter)
 protected:
  void OnApplicationFocus(bool focused) override {
    journal.push_back(GetGameObject().Name() + ":focus " + (focused ? "1" : "0"));
  }
  void Update() override { journal.push_back(GetGameObject().Name() + ":update"); }
};

// A platform without a machine: a window that counts what it shows, and events played from a list,
// one entry a look, quitting when the list runs out.
using Focus = engine::PlatformEvents::Focus;

// The window and the event source are handed to the runner and may be gone when it returns, so
// what they note is kept here instead. Both hold a plain reference to the platform, which
// therefore has to outlive the run.
class FakePlatform : public engine::WindowPlatform {
 public:
  struct Window : engine::Window {
    explicit Window(FakePlatform& p) : platform(p) {}
    void UpdateDisplay(engine::Display& display) override { display.SetOutput(360, 640, 2); }
    void Resize(int, int) override {}
    void SetFullscreen(bool) override {}
    bool Present(const engine::World&, const engine::Display& display) override {
      ++platform.presented;
      platform.lastScale = display.View().scale;
      return true;
    }
    FakePlatform& platform;
  };
  struct Events : engine::EventSource {
    explicit Events(FakePlatform& p) : platform(p) {}
    void Poll(const engine::Display& display, engine::PlatformEvents& out) override {
      // Whole looks go before the focus script, which is used when no looks were given. Values
      // left Unchanged are not copied, so whatever the runner had put into out stays.
      if (!platform.looks.empty()) {
        const engine::PlatformEvents& look = platform.looks.front();
        out.input.insert(out.input.end(), look.input.begin(), look.input.end());
        if (look.focus != Focus::Unchanged) out.focus = look.focus;
        if (look.visibility != engine::PlatformEvents::Visibility::Unchanged) out.visibility = look.visibility;
        if (platform.keysGiven) out.keys = look.keys;
        platform.looks.pop_front();
        // Quit comes together with the last look, so N looks make N polls and the last one's input
        // is still delivered.
        out.quit = platform.looks.empty();
        return;
      }
      // The script differs here: quit comes on a poll of its own after the last entry, so N
      // entries make N + 1 polls.
      if (platform.script.empty()) {
        out.quit = true;
        return;
      }
      out.focus = platform.script.front();
      platform.script.pop_front();
      out.typing = platform.typing;
      platform.typing.clear();
      // A move in window points. x 90 should reach the game as 360: 90 times the density 2 is 180,
      // divided by the view scale 0.5.
      out.input.push_back({engine::InputEvent::Kind::PointerMove, display.PointToScreen({90, 160})});
      // Noted from inside a poll because that is a moment when the run is surely under way; the
      // tests compare these addresses afterwards.
      platform.audioDuringRun = &engine::AudioOutput::Current();
      platform.vibrationDuringRun = &engine::Vibration::Device();
    }
    void Wait(int) override { ++platform.waits; }
    FakePlatform& platform;
  };

  bool Start(std::string& error) override {
    if (!startable) error = "no display here";
    return startable;
  }
  std::unique_ptr<engine::Window> OpenWindow(const engine::WindowSettings&, std::string&) override {
    return std::make_unique<Window>(*this);
  }
  std::unique_ptr<engine::EventSource> OpenEvents() override { return std::make_unique<Events>(*this); }
  std::unique_ptr<engine::AudioOutput> OpenAudio(const std::filesystem::path&) override {
    auto audio = std::make_unique<engine::SilentAudio>();
    // The caller takes ownership, so the raw pointer kept here serves for comparing addresses, not
    // for use after the run.
    platformAudio = audio.get();
    return audio;
  }
  engine::VibrationDevice& Vibration() override { return motor; }

  bool startable = true;
  std::deque<engine::PlatformEvents::Focus> script;
  // When given, whole looks instead of the focus script, quitting with the last one; keys as given
  // only when keysGiven.
  std::deque<engine::PlatformEvents> looks;
  bool keysGiven = false;
  std::vector<engine::PlatformEvents::TextEdit> typing;  // delivered with the first look
  int presented = 0, waits = 0;
  float lastScale = 0;
  engine::NoVibration motor;
  const engine::AudioOutput* platformAudio = nullptr;
  const engine::AudioOutput* audioDuringRun = nullptr;
  const engine::VibrationDevice* vibrationDuringRun = nullptr;
};

// The four script entries and the closing quit make five polls: a frame, the loss of focus, a look
// while standing still, the return with its frame, and the quit with its frame. A is created
// before B and A1 sits under A, which gives the order A, A1, B for every round.
TEST(WindowRunner, TheGameStandsStillWithoutTheFocusAndHearsOfEachChangeInHierarchyOrder) {
  journal.clear();
  testing_support::TestEngine e;
  engine::GameObject* a = e.World().CreateObject("A");
  a->AddComponent<FocusNoter>();
  e.World().CreateObject("A1", a)->AddComponent<FocusNoter>();
  e.World().CreateObject("B")->AddComponent<FocusNoter>();
  e.Frames(1);
  // Drops what the setup frame noted, so the journal holds the window run alone.
  journal.clear();

  FakePlatform platform;
  platform.script = {Focus::Unchanged, Focus::Lost, Focus::Unchanged, Focus::Gained};
  EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:update", "A1:update", "B:update",  //
                                               "A:focus 0", "A1:focus 0", "B:focus 0",  //
                                               "A:focus 1", "A1:focus 1", "B:focus 1",  //
                                               "A:update", "A1:update", "B:update",  //
                                               "A:update", "A1:update", "B:update"}))
      << "two frames stood still; the last look (quit) still runs its frame";
  // The four are the first frame, the loss of focus, the frame on return and the quit frame.
  EXPECT_EQ(platform.presented, 4)
      << "a picture for every frame run and for the focus change; none for a look while standing still";
  EXPECT_EQ(platform.waits, 1) << "standing still, the runner waits for events instead of drawing";
  EXPECT_FLOAT_EQ(platform.lastScale, 0.5f);
  EXPECT_EQ(e->GetInput().pointerPosition.x, 360) << "window points reach the game through the display";
}

// The device in use before the run is remembered, so the last check proves it was put back and not
// merely replaced by something else.
TEST(WindowRunner, SoundAndVibrationAreThePlatformsForTheRunOnly) {
  testing_support::TestEngine e;
  FakePlatform platform;
  platform.script = {Focus::Unchanged};
  const engine::VibrationDevice* before = &engine::Vibration::Device();
  engine::RunWindow(*e, platform, engine::RunOptions{}, {});
  EXPECT_EQ(platform.audioDuringRun, platform.platformAudio);
  EXPECT_EQ(platform.vibrationDuringRun, &platform.motor);
  EXPECT_NE(&engine::AudioOutput::Current(), platform.platformAudio);
  EXPECT_EQ(&engine::Vibration::Device(), before);
}

// The middle edit erases one character: "abc" becomes "ab", then "d" makes "abd". Joining the text
// first and erasing afterwards would give "abc", so the result shows that the order was kept.
TEST(WindowRunner, TypingReachesTheInputFieldInOrder) {
  testing_support::TestEngine e;
  engine::InputField* field = e.World().CreateObject("Name")->AddComponent<engine::InputField>();
  FakePlatform platform;
  platform.script = {Focus::Unchanged};
  platform.typing = {{"abc", false}, {"", true}, {"d", false}};
  engine::RunWindow(*e, platform, engine::RunOptions{}, {});
  EXPECT_EQ(field->text, "abd");
}

TEST(WindowRunner, APlatformThatCannotStartEndsTheRunWithStatusOne) {
  testing_support::TestEngine e;
  FakePlatform platform;
  platform.startable = false;
  // Error lines are kept in the log across tests, so earlier ones must go before exactly one is
  // expected.
  engine::Log::ClearErrorLines();
  {
    // Quiet for the failing run alone; the line is still recorded and is read after this scope.
    testing_support::QuietLog quiet;
    EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}), 1);
  }
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_NE(engine::Log::ErrorLines()[0].find("no display here"), std::string::npos);
}

// A pilot plays only the frames the game runs, and its finger comes after the window's events.
TEST(WindowRunner, APilotsEventsJoinTheFramesTheGameRuns) {
  // Presses at x 500, away from the 360 that the window's own move gives, so the final position
  // tells whose event came last.
  struct Presser : engine::Pilot {
    void BeforeFrame(engine::Engine&, std::vector<engine::InputEvent>& events) override {
      events.push_back({engine::InputEvent::Kind::PointerDown, {500, 700}});
      ++calls;
    }
    // The pilot is never done, which leaves the platform's quit as the end of the run.
    bool Done() const override { return false; }
    int calls = 0;
  } pilot;
  journal.clear();
  testing_support::TestEngine e;
  e.World().CreateObject("Frame")->AddComponent<FocusNoter>();
  e.Frames(1);
  journal.clear();
  FakePlatform platform;
  platform.script = {Focus::Unchanged, Focus::Lost, Focus::Unchanged, Focus::Gained};
  EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}, &pilot), 0);
  const auto ran = std::count(journal.begin(), journal.end(), std::string("Frame:update"));
  EXPECT_GT(ran, 0);
  EXPECT_EQ(pilot.calls, ran) << "one call a frame the game ran, none while it stood still";
  EXPECT_TRUE(e->GetInput().pointerHeld);
  EXPECT_EQ(e->GetInput().pointerPosition.x, 500);
}

}  // namespace

namespace {

using Kind = engine::InputEvent::Kind;

// Notes what the game sees of the pointer each frame, and minimising, as "NAME:...".
class PointerNoter : public engine::Component {
  UPDRAFT_COMPONENT(PointerNoter)
 public:
  // Where keyboard play should press, told every frame from frame `anchorFrom` on, as a craft does.
  engine::Vector2 anchor{200, 1000};
  // Counted from 1, so the default tells the anchor in the very first frame and 2 leaves one frame
  // without it.
  int anchorFrom = 1;

 protected:
  void OnApplicationPause(bool paused) override { journal.push_back(std::string("pause ") + (paused ? "1" : "0")); }
  void Update() override {
    // Told during Update, after this frame's input has been settled, so a keyboard press can use
    // it from the next frame on.
    if (++frames_ >= anchorFrom) engine::Input::SetPointerAnchor(anchor);
    const engine::Vector2 p = engine::Input::PointerPosition();
    // The order of the questions matters: a press or release is noted as such, and "held" or
    // "free" is left for frames without a change.
    std::string line = engine::Input::PointerWentDown() ? "down" : engine::Input::PointerWentUp() ? "up"
                       : engine::Input::PointerHeld() ? "held" : "free";
    journal.push_back(line + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }

 private:
  int frames_ = 0;
};

// One poll's worth of events with nothing else changed. The positions go to the runner as they
// stand, without the conversion from window points that the focus script uses.
engine::PlatformEvents Look(std::vector<engine::InputEvent> input = {}) {
  engine::PlatformEvents e;
  e.input = std::move(input);
  return e;
}

// Each frame lasts exactly a tenth of a second whatever the real clock says, which makes distances
// that depend on time come out the same on every run.
engine::RunOptions FixedFrames() {
  engine::RunOptions options;
  options.fps = 10;
  options.fixedFrameTime = true;
  return options;
}

// The first press at x -20 lies off the view, so neither it nor its release shows and the position
// stays 0,0. The second starts on the view and is then dragged to 900,-50, which is held to the
// edge at 720,0; its release is reported there too.
TEST(WindowRunner, APressInABarReachesNothingAndAHeldPointerStaysOnTheView) {
  journal.clear();
  testing_support::TestEngine e;
  e.World().CreateObject("P")->AddComponent<PointerNoter>();
  FakePlatform platform;
  // The fake window is 360 x 640 points at density 2: the view fills it, so a point past its edge
  // is off the reference screen.
  platform.looks = {Look({{Kind::PointerDown, {-20, 300}}}), Look({{Kind::PointerUp, {-20, 300}}}),
                    Look({{Kind::PointerDown, {100, 300}}}), Look({{Kind::PointerMove, {900, -50}}}),
                    Look({{Kind::PointerUp, {900, -50}}})};
  EXPECT_EQ(engine::RunWindow(*e, platform, FixedFrames(), {}), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"free 0,0", "free 0,0", "down 100,300", "held 720,0", "up 720,0"}));
}

// The first hold finds no anchor. The second frame tells it, so the third presses at 200,1000. In
// the fourth a slide of 1 for 0.1 s adds 90 to x, giving 290, and the release in the fifth happens
// where the slide ended.
TEST(WindowRunner, KeyboardPlayPressesAtTheAnchorToldTheFrameBeforeAndSlidesIt) {
  journal.clear();
  testing_support::TestEngine e;
  e.World().CreateObject("P")->AddComponent<PointerNoter>()->anchorFrom = 2;
  FakePlatform platform;
  platform.keysGiven = true;
  auto keys = [](bool hold, float slide) {
    engine::PlatformEvents look;
    look.keys = {hold, slide};
    return look;
  };
  // The second look lets go, so that the hold in the third is a new press rather than the first
  // one still going on.
  platform.looks = {keys(true, 0), keys(false, 0), keys(true, 0), keys(true, 1), keys(false, 0)};
  EXPECT_EQ(engine::RunWindow(*e, platform, FixedFrames(), {}), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"free 0,0", "free 0,0", "down 200,1000", "held 290,1000", "up 290,1000"}))
      << "no anchor told yet: the first hold presses nothing; a tenth of a second of a full slide is 90 units";
}

// Both rounds hold the key for two frames. The first tells the anchor, so a press can show in the
// second at the earliest, and it does so when the field is switched off. An active field alone is
// enough to prevent it; nothing here selects the field.
TEST(WindowRunner, KeyboardPlayIsOffWhileTypingWouldReachATextField) {
  for (const bool fieldActive : {true, false}) {
    journal.clear();
    testing_support::TestEngine e;
    e.World().CreateObject("P")->AddComponent<PointerNoter>();
    engine::GameObject* field = e.World().CreateObject("Name");
    field->AddComponent<engine::InputField>();
    field->SetActive(fieldActive);
    FakePlatform platform;
    platform.keysGiven = true;
    engine::PlatformEvents hold;
    hold.keys = {true, 0};
    platform.looks = {hold, hold};
    EXPECT_EQ(engine::RunWindow(*e, platform, FixedFrames(), {}), 0);
    const std::vector<std::string> expected =
        fieldActive ? std::vector<std::string>{"free 0,0", "free 0,0"} : std::vector<std::string>{"free 0,0", "down 200,1000"};
    EXPECT_EQ(journal, expected)
        << (fieldActive ? "Space is typing here" : "with the field switched off, Space holds");
  }
}

// The looks never contain a release, so the "up" in the frame of the return is the runner's own
// doing, at the place of the press. The two hidden looks add a single "pause 1" and no frame;
// "pause 0" comes before the frame that follows the return.
TEST(WindowRunner, MinimisingIsToldOnceAndAPointerHeldWhenTheFocusGoesIsLetGoOnReturn) {
  journal.clear();
  testing_support::TestEngine e;
  e.World().CreateObject("P")->AddComponent<PointerNoter>();
  FakePlatform platform;
  engine::PlatformEvents lost = Look();
  lost.focus = Focus::Lost;
  lost.visibility = engine::PlatformEvents::Visibility::Hidden;
  engine::PlatformEvents hiddenAgain = Look();
  hiddenAgain.visibility = engine::PlatformEvents::Visibility::Hidden;
  engine::PlatformEvents back = Look();
  back.focus = Focus::Gained;
  back.visibility = engine::PlatformEvents::Visibility::Shown;
  platform.looks = {Look({{Kind::PointerDown, {100, 300}}}), lost, hiddenAgain, back, Look()};
  EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"down 100,300", "pause 1", "pause 0", "up 100,300", "free 100,300"}));
}

// What the presentation code would ask each frame.
class MotionReader : public engine::Component {
  UPDRAFT_COMPONENT(MotionReader)
 public:
  bool seen = false;

 protected:
  void Update() override { seen = engine::Display::Current().ReducedMotion(); }
};

TEST(WindowRunner, ReducedMotionComesFromThePlayersSettings) {
  for (const bool reduced : {false, true}) {
    testing_support::TestEngine e;
    std::filesystem::create_directories(e.ConfigPath());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the run reads it.
    std::ofstream(e.ConfigPath() / "settings.json") << R"({"reducedMotion": )" << (reduced ? "true" : "false") << "}";
    FakePlatform platform;
    platform.looks = {Look()};
    MotionReader* reader = e.World().CreateObject("R")->AddComponent<MotionReader>();
    // Starts as the opposite of what is expected, so the check fails if Update did not run or read
    // the wrong value.
    reader->seen = !reduced;
    EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}), 0);
    EXPECT_EQ(reader->seen, reduced);
  }
}

}  // namespace
