/*
 * Plays the continue offer on a small simulated game screen: a crash opens the panel, a countdown
 * runs, and the run either goes on after a watched advertisement or ends. The fixture builds the
 * screen from JSON, marks the run as started, and steps it in frames of a sixtieth of a second.
 * Tests then act through taps and presses, or set a flag directly where timing must be exact, and
 * read the outcome from GameManager, ContinueTimer and the visible panels. Make has to come before
 * CrashAndOpen, and both before the offer is touched.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/DataError.h"
#include "game/ads/AdManager.h"
#include "game/session/ContinueTimer.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/session/NotNow.h"
#include "support/../game/ScreenWorld.h"

namespace {

using engine::SimulatedAdService;
using testing_support::ScreenWorld;
using testing_support::WidgetObject;

// Must match the nesting of names in Screen and Offer, since widgets are looked up by this path.
constexpr const char* kOffer = "Canvas/ContinuePanel/Offer";

nlohmann::json Offer(bool withSlider = true) {
  // The timer finds its two buttons by full path, so renaming an object below means changing the
  // path here too.
  nlohmann::json timer = {{"type", "ContinueTimer"},
                          {"continueButton", "Canvas/ContinuePanel/Offer/Continue"},
                          {"notNowBtn", "Canvas/ContinuePanel/Offer/NotNow"}};
  // Without the slider just this reference is left out; the Bar object itself stays in the layout.
  if (withSlider) timer["continueTimerSlider"] = "Canvas/ContinuePanel/Offer/Bar";
  return {{"name", "Offer"},
          {"components", {timer}},
          {"children",
           {{{"name", "Bar"}, {"components", {{{"type", "Slider"}, {"rect", {100, 500, 500, 20}}, {"maxValue", 100}}}}},
            WidgetObject("Continue", {100, 600, 240, 100}, {{{"type", "ContinueButton"}}}),
            WidgetObject("NotNow", {380, 600, 240, 100}, {{{"type", "NotNow"}}})}}};
}

// A game screen with only what the offer needs: the session, the adapter (unless left out) and the
// two panels.
nlohmann::json Screen(bool withAdapter = true, bool withSlider = true) {
  // The order matters to the layout test at the end, which reaches the Canvas as element 1.
  nlohmann::json objects = {
      {{"name", "Session"},
       {"components",
        {{{"type", "GameManager"}, {"continuePanel", "Canvas/ContinuePanel"}, {"gameOverPanel", "Canvas/GameOverPanel"}},
         {{"type", "DestroyManager"}}}}},
      {{"name", "Canvas"},
       {"children",
        {{{"name", "ContinuePanel"}, {"active", false}, {"children", {Offer(withSlider)}}},
         {{"name", "GameOverPanel"}, {"active", false}}}}}};
  // Appended last, so leaving the adapter out does not shift the other objects.
  if (withAdapter) objects.push_back({{"name", "Ads"}, {"components", {{{"type", "AdManager"}}}}});
  return objects;
}

class ContinueOfferTest : public ::testing::Test {
 protected:
  void Make(std::optional<SimulatedAdService::Mode> mode = SimulatedAdService::Mode::Ok, bool withAdapter = true,
            bool withSlider = true) {
    world_ = std::make_unique<ScreenWorld>(std::vector<ScreenWorld::Screen>{{"Game", Screen(withAdapter, withSlider)}}, mode);
    // The first frame comes before the session is read through its Instance pointer.
    world_->Frames(1);
    gm_ = game::GameManager::Instance.Get();
    gm_->hasGameStarted = true;
    world_->Seconds(0.6);  // the rewarded advertisement has loaded
  }
  // The craft crashes; the panel shows 0.05 s later.
  void CrashAndOpen() {
    game::DestroyManager::Instance->isDestroyed = true;
    // Five frames are about 0.083 s, enough to pass the 0.05 s delay.
    world_->Frames(5);
  }
  // Looked up again on every call, so it follows a world rebuilt by Make; it also finds the timer
  // while the offer is hidden.
  game::ContinueTimer* Timer() { return world_->Get<game::ContinueTimer>(kOffer); }
  float Bar() { return world_->Get<engine::Slider>(std::string(kOffer) + "/Bar")->Value(); }

  std::unique_ptr<ScreenWorld> world_;
  // Not owned: it belongs to the current world and is fetched anew by each Make.
  game::GameManager* gm_ = nullptr;
};

TEST_F(ContinueOfferTest, WithNoAdvertisementReadyThePanelRemovesItselfAndTheRunIsOverAtOnce) {
  Make(SimulatedAdService::Mode::FailLoad);
  // Confirms the precondition, so that the closed panel below is due to the missing advertisement.
  EXPECT_FALSE(game::AdManager::Instance->hasRewardedLoaded);
  CrashAndOpen();
  EXPECT_FALSE(world_->Visible(kOffer));
  EXPECT_TRUE(gm_->isGameOver);
  EXPECT_TRUE(world_->Visible("Canvas/GameOverPanel"));
  EXPECT_FALSE(world_->Visible("Canvas/ContinuePanel"));
}

TEST_F(ContinueOfferTest, UntouchedTheBarEmptiesInTenSecondsAndEndsTheRunOnThatFrame) {
  Make();
  CrashAndOpen();
  ASSERT_TRUE(world_->Visible(kOffer));
  world_->Frames(1);
  EXPECT_EQ(world_->Get<engine::Slider>(std::string(kOffer) + "/Bar")->maxValue, 10.0f) << "the bar starts full";
  // A few frames have already been counted since the panel opened, so the later comparison starts
  // from this reading and not from 10.
  const float start = Timer()->timer;
  EXPECT_GT(start, 9.9f);
  world_->Seconds(5);
  EXPECT_NEAR(Bar(), start - 5, 1e-3f);
  EXPECT_FLOAT_EQ(Bar(), Timer()->timer);
  EXPECT_FALSE(gm_->isGameOver);
  // The flag is checked before each step, which pins the end of the run to the very frame in which
  // the timer reaches zero.
  while (Timer()->timer > 0) {
    EXPECT_FALSE(gm_->isGameOver);
    world_->Frames(1);
  }
  EXPECT_TRUE(gm_->isGameOver);
  EXPECT_FALSE(gm_->isContinuing);
  // The last step need not land on zero exactly, but the bar has to read exactly 0.
  EXPECT_EQ(Bar(), 0.0f);
}

TEST_F(ContinueOfferTest, ContinueAtFourSecondsLeftFreezesTheBarAndAWatchedAdvertisementGrantsTheContinue) {
  Make();
  CrashAndOpen();
  while (Timer()->timer > 4) world_->Frames(1);
  world_->Tap(std::string(kOffer) + "/Continue");
  EXPECT_TRUE(Timer()->hasBeenPressed);
  // The tap may cost a frame of about 0.017 s after the timer passed 4, hence the tolerance of
  // 0.02.
  const float frozen = Timer()->timer;
  EXPECT_NEAR(frozen, 4, 0.02f);
  EXPECT_TRUE(world_->Engine().GetAdService()->CapturesPointer()) << "the advertisement covers the screen";
  // The advertisement is still playing after this time, so the bar must stand still and nothing
  // may be granted yet.
  world_->Seconds(4.9);
  EXPECT_FLOAT_EQ(Bar(), frozen);
  EXPECT_FALSE(gm_->isContinuing);
  while (!game::AdManager::Instance->hasWatched) world_->Frames(1);
  // The report arrives at the start of a frame; the offer reads it in the same frame.
  EXPECT_TRUE(Timer()->runOnce);
  EXPECT_FALSE(world_->Visible(kOffer));
  EXPECT_TRUE(gm_->isContinuing || gm_->hasGameStarted);
  EXPECT_FALSE(gm_->isGameOver);
  EXPECT_FLOAT_EQ(Timer()->timer, frozen);
}

TEST_F(ContinueOfferTest, DeclineAndAFinishedAdvertisementInOneFrameTheContinueWins) {
  Make();
  CrashAndOpen();
  // The loop after this tap stops with one frame left: 2/60 s is still above the limit of 1.5/60,
  // 1/60 s is not. The half frame absorbs rounding.
  world_->Tap(std::string(kOffer) + "/Continue");
  // Up to the last frame of the advertisement, whose end is reported at the start of the next.
  const engine::AdOverlay& overlay = world_->Engine().GetAdService()->Overlay();
  while (overlay.secondsLeft > 1.5f / 60) world_->Frames(1);
  ASSERT_FALSE(game::AdManager::Instance->hasWatched);
  // The decline is held in the frame that learns of the finished advertisement (a press cannot
  // reach it through the advertisement, so the flag is set directly).
  world_->Get<game::NotNow>(std::string(kOffer) + "/NotNow")->isPressed = true;
  // This single frame sees both the held decline and the finished advertisement.
  world_->Frames(1);
  ASSERT_TRUE(game::AdManager::Instance->hasWatched);
  EXPECT_TRUE(Timer()->runOnce);
  EXPECT_FALSE(gm_->isGameOver);
  EXPECT_TRUE(gm_->isContinuing);
}

TEST_F(ContinueOfferTest, ASkippedOrFailedAdvertisementGivesNoContinueAndTheDeclineStillEndsTheOffer) {
  for (SimulatedAdService::Mode mode : {SimulatedAdService::Mode::Skip, SimulatedAdService::Mode::Unknown,
                                        SimulatedAdService::Mode::FailShow}) {
    Make(mode);
    CrashAndOpen();
    world_->Tap(std::string(kOffer) + "/Continue");
    // Leaves time for the advertisement to go away, because while it covers the screen the press
    // on the decline below could not arrive.
    world_->Seconds(7);
    const std::string name(SimulatedAdService::ModeName(mode));
    EXPECT_FALSE(game::AdManager::Instance->hasWatched) << name;
    EXPECT_FALSE(gm_->isGameOver) << name << ": the stopped countdown does not end the run";
    EXPECT_TRUE(world_->Visible(kOffer)) << name;
    // Pressed and not tapped, so the result is read while the button is still down.
    world_->Press(std::string(kOffer) + "/NotNow");
    EXPECT_TRUE(gm_->isGameOver) << name;
    world_->Release();
    EXPECT_TRUE(world_->Visible("Canvas/GameOverPanel")) << name;
  }
}

// Continue pressed in the frame that ends the run, by the countdown or by the decline: the run is
// over, so no advertisement is asked for, and none plays over the game-over panel for nothing.
TEST_F(ContinueOfferTest, ThePressInTheFrameTheRunEndsAsksForNoAdvertisement) {
  struct Case {
    const char* ending;
    bool byCountdown;
  };
  for (const Case c : {Case{"the countdown runs out", true}, Case{"the decline is held", false}}) {
    SCOPED_TRACE(c.ending);
    Make();
    CrashAndOpen();
    // One millisecond is less than a frame, so the countdown runs out in the same frame that
    // handles the press below.
    if (c.byCountdown) Timer()->timer = 0.001f;
    else world_->Get<game::NotNow>(std::string(kOffer) + "/NotNow")->isPressed = true;
    world_->Press(std::string(kOffer) + "/Continue");
    EXPECT_TRUE(gm_->isGameOver);
    EXPECT_FALSE(Timer()->hasBeenPressed);
    world_->Release();
    // Long enough for a wrongly requested advertisement to show up in the log or in the flags
    // checked next.
    world_->Seconds(6);
    // The request log belongs to the simulated service and not to the general interface, hence the
    // cast and the null check.
    const auto* service = dynamic_cast<const SimulatedAdService*>(world_->Engine().GetAdService());
    ASSERT_NE(service, nullptr);
    for (const std::string& request : service->Requests()) EXPECT_NE(request, "show rewardedVideo");
    EXPECT_FALSE(game::AdManager::Instance->hasWatched);
    EXPECT_FALSE(Timer()->runOnce);
    EXPECT_TRUE(gm_->isGameOver);
    EXPECT_TRUE(world_->Visible("Canvas/GameOverPanel"));
  }
}

TEST_F(ContinueOfferTest, HoldingTheDeclineEndsTheRunEveryFrameAsOnePressWould) {
  Make();
  CrashAndOpen();
  world_->Press(std::string(kOffer) + "/NotNow");
  EXPECT_TRUE(gm_->isGameOver);
  // Cleared by hand so that the next frame has to set it again; otherwise the old value would hide
  // a decline that acts once.
  gm_->isGameOver = false;
  world_->Frames(1);
  EXPECT_TRUE(gm_->isGameOver) << "still held";
  world_->Release();
  EXPECT_FALSE(world_->Get<game::NotNow>(std::string(kOffer) + "/NotNow")->isPressed);
}

TEST_F(ContinueOfferTest, APauseStopsTheBarAndResumingGoesOnFromThere) {
  Make();
  CrashAndOpen();
  world_->Seconds(2);
  // Frames go on while the scale is 0, so the three seconds below do pass in the world but not for
  // the countdown.
  engine::Time::SetTimeScale(0);
  const float before = Timer()->timer;
  world_->Seconds(3);
  EXPECT_FLOAT_EQ(Timer()->timer, before);
  engine::Time::SetTimeScale(1);
  world_->Seconds(1);
  EXPECT_NEAR(Timer()->timer, before - 1, 1e-3f);
}

TEST_F(ContinueOfferTest, WithoutAnAdapterTheCountdownRunsAndContinueOnlyStopsIt) {
  Make(std::nullopt, /*withAdapter=*/false);
  EXPECT_FALSE(game::AdManager::Instance);
  CrashAndOpen();
  ASSERT_TRUE(world_->Visible(kOffer)) << "nothing removes the offer";
  world_->Seconds(1);
  world_->Tap(std::string(kOffer) + "/Continue");
  // Twice the length of the countdown, so a timer that had merely slowed down would have ended the
  // run.
  world_->Seconds(20);
  EXPECT_FALSE(gm_->isGameOver);
  EXPECT_FALSE(Timer()->runOnce);
  world_->Tap(std::string(kOffer) + "/NotNow");
  EXPECT_TRUE(gm_->isGameOver);
}

TEST_F(ContinueOfferTest, AMissingBarOrSessionControllerIsSkippedNotFollowed) {
  Make(SimulatedAdService::Mode::Ok, true, /*withSlider=*/false);
  CrashAndOpen();
  // One second more than the full countdown.
  world_->Seconds(11);
  EXPECT_TRUE(gm_->isGameOver) << "the countdown runs without its bar";
  // The object is gone after the next frame, and gm_ must not be used from then on.
  engine::Destroy(&gm_->GetGameObject());
  world_->Frames(1);
  ASSERT_FALSE(game::GameManager::Instance);
  // Called directly, with no session to continue; runOnce still has to be set.
  Timer()->MakeContinue();
  world_->Frames(2);
  EXPECT_TRUE(Timer()->runOnce);
}

TEST(ContinueOfferData, ALayoutWithoutTheDeclineButtonIsRefused) {
  nlohmann::json objects = Screen();
  // The path leads through Canvas, ContinuePanel and Offer to the ContinueTimer, the first
  // component there.
  objects[1]["children"][0]["children"][0]["components"][0].erase("notNowBtn");
  try {
    // The error is thrown while the world is being built, so this test does without the fixture.
    ScreenWorld world({{"Game", objects}});
    FAIL() << "the layout was accepted";
  } catch (const engine::DataError& e) {
    // The message has to name the missing field, so that whoever edits the layout can find it.
    EXPECT_NE(std::string(e.what()).find("notNowBtn"), std::string::npos) << e.what();
  }
}

}  // namespace
