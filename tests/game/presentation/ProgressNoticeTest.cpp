/*
 * Reports storage failures by hand and checks that the notice shows the reason, leaves after its
 * time and does not come back. The report goes into storage state shared by the whole program, and
 * the notice picks it up on a following frame. The fixture therefore resets that state before and
 * after each test, along with the time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Widget.h"
#include "game/GameRegistration.h"
#include "game/presentation/ProgressNotice.h"
#include "game/session/GameManager.h"
#include "support/../game/ScreenWorld.h"

namespace {

using testing_support::ScreenWorld;
using testing_support::WidgetObject;

// The panel starts hidden, so seeing it proves that the notice opened it. The notice is set to
// stay for 8 seconds.
nlohmann::json Screen() {
  nlohmann::json reason = {{"name", "Reason"}, {"components", {{{"type", "Text"}, {"text", ""}}}}};
  return {{{"name", "Notice"},
           {"components", {{{"type", "ProgressNotice"}, {"panel", "Notice/Panel"}, {"reasonText", "Notice/Panel/Reason"}, {"seconds", 8}}}},
           {"children", {WidgetObject("Panel", {40, 150, 640, 120}, {}, false, {reason})}}}};
}

class ProgressNoticeTest : public ::testing::Test {
 protected:
  ProgressNoticeTest() : world_({{"Game", Screen()}}) { engine::Storage::Reset(); }
  ~ProgressNoticeTest() override {
    engine::Time::SetTimeScale(1);
    engine::Storage::Reset();
  }
  bool Shown() { return world_.Find("Notice/Panel")->ActiveInHierarchy(); }
  std::string Reason() { return world_.Get<engine::Text>("Notice/Panel/Reason")->text; }
  ScreenWorld world_;
};

TEST_F(ProgressNoticeTest, ASaveThatFailsMidRunIsToldOnceWithItsReasonAndLeavesInUnscaledTime) {
  world_.Frames(3);
  EXPECT_FALSE(Shown()) << "nothing to tell while progress is kept";

  engine::Storage::ReportNotKept("save file '/data/levelData.dat' not written: no space left on device");
  world_.Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Reason(), "save file '/data/levelData.dat' not written: no space left on device");

  // A pause stops game time, not the notice.
  engine::Time::SetTimeScale(0);
  // With game time stopped, 7.5 s are still inside the 8 s; the next 0.6 s bring it to 8.1 s and
  // past the end.
  world_.Seconds(7.5);
  EXPECT_TRUE(Shown());
  world_.Seconds(0.6);
  EXPECT_FALSE(Shown());

  engine::Storage::ReportNotKept("preference file not saved");
  world_.Seconds(1);
  EXPECT_FALSE(Shown()) << "told once";
}

TEST_F(ProgressNoticeTest, ANewScreenDoesNotTellAgainWhatWasTold) {
  engine::Storage::ReportNotKept("data directory '/ro' cannot be written");
  world_.Frames(2);
  ASSERT_TRUE(Shown());
  // Loading builds a new notice, so the knowledge that the report was told has to live outside the
  // component. Storage is deliberately not reset in between.
  world_.Engine().LoadNow("Game");
  world_.Frames(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
