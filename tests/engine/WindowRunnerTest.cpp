#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/app/Pilot.h"
#include "engine/app/WindowRunner.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/GameObject.h"
#include "engine/device/NoVibration.h"
#include "engine/device/Vibration.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Display.h"
#include "engine/ui/InputField.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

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
class FakePlatform : public engine::WindowPlatform {
 public:
  struct Window : engine::Window {
    explicit Window(FakePlatform& p) : platform(p) {}
    void UpdateDisplay(engine::Display& display) override { display.SetOutput(360, 640, 2); }
    void Resize(int, int) override {}
    void SetFullscreen(bool) override {}
    void Present(const engine::World&, const engine::Display& display) override {
      ++platform.presented;
      platform.lastScale = display.View().scale;
    }
    FakePlatform& platform;
  };
  struct Events : engine::EventSource {
    explicit Events(FakePlatform& p) : platform(p) {}
    void Poll(const engine::Display& display, engine::PlatformEvents& out) override {
      if (platform.script.empty()) {
        out.quit = true;
        return;
      }
      out.focus = platform.script.front();
      platform.script.pop_front();
      out.typing = platform.typing;
      platform.typing.clear();
      out.input.push_back({engine::InputEvent::Kind::PointerMove, display.PointToScreen({90, 160})});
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
    platformAudio = audio.get();
    return audio;
  }
  engine::VibrationDevice& Vibration() override { return motor; }

  bool startable = true;
  std::deque<engine::PlatformEvents::Focus> script;
  std::vector<engine::PlatformEvents::TextEdit> typing;  // delivered with the first look
  int presented = 0, waits = 0;
  float lastScale = 0;
  engine::NoVibration motor;
  const engine::AudioOutput* platformAudio = nullptr;
  const engine::AudioOutput* audioDuringRun = nullptr;
  const engine::VibrationDevice* vibrationDuringRun = nullptr;
};

using Focus = engine::PlatformEvents::Focus;

TEST(WindowRunner, TheGameStandsStillWithoutTheFocusAndHearsOfEachChangeInHierarchyOrder) {
  journal.clear();
  testing_support::TestEngine e;
  engine::GameObject* a = e.World().CreateObject("A");
  a->AddComponent<FocusNoter>();
  e.World().CreateObject("A1", a)->AddComponent<FocusNoter>();
  e.World().CreateObject("B")->AddComponent<FocusNoter>();
  e.Frames(1);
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
  EXPECT_EQ(platform.presented, 4)
      << "a picture for every frame run and for the focus change; none for a look while standing still";
  EXPECT_EQ(platform.waits, 1) << "standing still, the runner waits for events instead of drawing";
  EXPECT_FLOAT_EQ(platform.lastScale, 0.5f);
  EXPECT_EQ(e->GetInput().pointerPosition.x, 360) << "window points reach the game through the display";
}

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
  engine::Log::ClearErrorLines();
  {
    testing_support::QuietLog quiet;
    EXPECT_EQ(engine::RunWindow(*e, platform, engine::RunOptions{}, {}), 1);
  }
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_NE(engine::Log::ErrorLines()[0].find("no display here"), std::string::npos);
}

// A pilot plays only the frames the game runs, and its finger comes after the window's events.
TEST(WindowRunner, APilotsEventsJoinTheFramesTheGameRuns) {
  struct Presser : engine::Pilot {
    void BeforeFrame(engine::Engine&, std::vector<engine::InputEvent>& events) override {
      events.push_back({engine::InputEvent::Kind::PointerDown, {500, 700}});
      ++calls;
    }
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
