/*
 * Checks how a Pilot steers a headless run: BeforeFrame adds input events that the game then sees,
 * and Done ends a run that has no set length. ScriptedPilot notes on each call what the frame
 * before made of its events. The maker behind Pilot::Make is static, so the test that sets one
 * also takes it away again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Pilot.h"
#include "support/TestEngine.h"

namespace {

using engine::InputEvent;

// Presses at its first frame, drags on, and is done after `frames` frames; records what the game saw.
class ScriptedPilot : public engine::Pilot {
 public:
  explicit ScriptedPilot(int frames, std::vector<bool>* held) : frames_(frames), held_(held) {}
  void BeforeFrame(engine::Engine& engine, std::vector<InputEvent>& events) override {
    // The press is only added during the first call, so there is nothing to note yet. A run of 12
    // frames therefore leaves 11 entries.
    if (calls_ > 0) held_->push_back(engine.GetInput().pointerHeld);
    events.push_back({calls_ == 0 ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerMove,
                      {100.0f + static_cast<float>(calls_), 200}});
    ++calls_;
  }
  // Counts calls of BeforeFrame: with 12 frames it turns true after the twelfth call, while the
  // run of 5 stops with the pilot not yet done.
  bool Done() const override { return calls_ >= frames_; }

 private:
  int frames_;
  int calls_ = 0;
  std::vector<bool>* held_;
};

TEST(PilotTest, APilotsEventsReachTheGameAndItsEndEndsARunOfNoSetLength) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> frames;
    std::size_t framesRun;
  };
  const Case cases[] = {{"no set length: until the pilot is done", std::nullopt, 12},
                        {"a set length wins over the pilot", 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine engine;
    engine::RunOptions options;
    options.headless = true;
    options.frames = c.frames;
    std::vector<bool> held;
    ScriptedPilot pilot(12, &held);
    EXPECT_EQ(engine::RunHeadless(*engine, options, {}, &pilot), 0);
    // Each frame after the first sees the finger still held where the pilot moved it.
    EXPECT_EQ(held.size() + 1, c.framesRun);
    for (bool h : held) EXPECT_TRUE(h);
    // The first event is at x = 100 and each later one is 1 further on, so the last is at 111
    // after 12 frames and at 104 after 5.
    EXPECT_FLOAT_EQ(engine->GetInput().pointerPosition.x, 100.0f + static_cast<float>(c.framesRun - 1));
  }
}

TEST(PilotTest, WithoutAMakerThereIsNoPilot) {
  engine::Pilot::SetMaker(nullptr);
  EXPECT_EQ(engine::Pilot::Make(), nullptr);
  engine::Pilot::SetMaker([] {
    // Null will do because this pilot is only made, never run: BeforeFrame would write through the
    // pointer from its second call on.
    std::vector<bool>* none = nullptr;
    return std::make_unique<ScriptedPilot>(1, none);
  });
  EXPECT_NE(engine::Pilot::Make(), nullptr);
  engine::Pilot::SetMaker(nullptr);
}

}  // namespace
