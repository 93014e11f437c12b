#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>

#include "CrashProbe.h"

namespace {

using testing_support::CrashFrame;
using testing_support::FirstFrame;
using testing_support::kClimb;
using testing_support::ReadDump;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::UpToFrame;

// A widget that the dump lacks counts as not visible. The contains check has to come first,
// because operator[] on a const json must not be given a missing key.
bool Visible(const nlohmann::json& dump, const std::string& widget) {
  return dump["widgets"].contains(widget) && dump["widgets"][widget]["visible"] == true;
}

const std::string kContinuePanel = "SessionCanvas/ContinuePanel";
const std::string kBar = "SessionCanvas/ContinuePanel/Offer/ContinueTimerBar";
const std::string kGameOver = "SessionCanvas/GameOverPanel";
const std::string kQuitPanel = "HudCanvas/QuitPanel";
const std::string kPausePanel = "HudCanvas/PausePanel";

bool Shows(const nlohmann::json& dump, const std::string& request) {
  for (const auto& r : dump["AdService"]["requests"])
    if (r == request) return true;
  return false;
}

class ContinueOfferEndToEnd : public ::testing::Test {
 protected:
  // The frame of the crash for this advertising mode; the test stops when the course has none.
  long Crash(const std::string& ads = "ok") {
    // The probe gets the same advertising mode as the later run, since the frame carries over only
    // between runs with the same input.
    const auto frame = CrashFrame(work_.Path(), {"--ads", ads});
    if (!frame) ADD_FAILURE() << "the climb never crashed";
    return frame.value_or(0);
  }
  // Each run starts from an empty data directory.
  testing_support::GameRun Run(const std::string& script, const std::string& ads = "ok") {
    TempDir data;
    // The data directory is local to this call, but the script's own dumps go to work_, which
    // belongs to the fixture, so Read still finds them after the run has returned.
    return RunGame(work_.Path(), data.Path(), kClimb + script, {"--screen", "Game", "--ads", ads});
  }
  std::string Dump(const std::string& name) { return "dump " + (work_.Path() / name).string() + "\n"; }
  // ReadDump parses without exceptions: a file that is not valid JSON gives a discarded value
  // instead of a throw.
  nlohmann::json Read(const std::string& name) { return ReadDump(work_.Path() / name); }

  TempDir work_;
};

TEST_F(ContinueOfferEndToEnd, WithNoAdvertisementLoadedThePanelRemovesItselfAndTheRunIsOverAtOnce) {
  const long crash = Crash("fail-load");
  // Six frames are 0.1 s at 60 frames a second, twice the 0.05 s wait before the panel, so the
  // offer has had its chance to appear and withdraw.
  const auto run = Run(UpToFrame(crash + 6), "fail-load");
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json& d = run.dump;
  EXPECT_FALSE(Visible(d, kContinuePanel));
  EXPECT_TRUE(Visible(d, kGameOver));
  EXPECT_EQ(d["GameManager"]["isGameOver"], true);
  EXPECT_EQ(d["ContinueTimer"]["active"], false);
  EXPECT_EQ(d["ContinueTimer"]["timer"], 10.0) << "the countdown never ran";
  EXPECT_EQ(d["prefs"]["DeathCount"], 1);
  // The whole array is compared, so the order of the two lines counts and a further line in the
  // log fails the test.
  EXPECT_EQ(d["log"], (nlohmann::json{"Error loading Ad Unit: video - NoFill - no advertisement to fill the placement",
                                      "Error loading Ad Unit: rewardedVideo - NoFill - no advertisement to fill the placement"}));
}

TEST_F(ContinueOfferEndToEnd, ContinueAtFourSecondsLeftFreezesTheBarAndTheWatchedAdvertisementContinuesTheRun) {
  const long crash = Crash();
  // The panel shows 0.05 s after the crash with a 10 s countdown; press continue 6 s later.
  const auto run = Run(UpToFrame(crash + 3 + 359) + "up\nframes 1\ntap ContinueButton\n" + Dump("pressed.json") +
                       "wait 3\n" + Dump("watching.json") + "wait 2.05\n" + Dump("granted.json") + "frames 5\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json pressed = Read("pressed.json");
  const float frozen = pressed["ContinueTimer"]["timer"].get<float>();
  // The panel appears 3 frames after the crash. Then 359 frames and the one before the tap make
  // 360, which is 6 s at 60 frames a second, and 10 - 6 leaves 4. The tolerance is worth three
  // frames.
  EXPECT_NEAR(frozen, 4.0f, 0.05f);
  EXPECT_EQ(pressed["ContinueTimer"]["hasBeenPressed"], true);
  const nlohmann::json watching = Read("watching.json");
  EXPECT_EQ(watching["AdService"]["overlay"]["showing"], true);
  // The advertisement lasts 5 s, so 2 s are left after the wait of 3. The next wait of 2.05 s
  // carries the script just past its end.
  EXPECT_NEAR(watching["AdService"]["overlay"]["secondsLeft"].get<float>(), 2.0f, 0.05f);
  // Compared exactly: 3 s after the press the bar must still hold the very value at which the
  // timer stopped.
  EXPECT_EQ(watching["widgets"][kBar]["value"].get<float>(), frozen) << "the bar stands still";
  EXPECT_EQ(watching["widgets"][kBar]["maxValue"], 10.0);
  EXPECT_EQ(watching["GameManager"]["isGameOver"], false);

  const nlohmann::json granted = Read("granted.json");
  EXPECT_EQ(granted["AdService"]["overlay"]["showing"], false);
  EXPECT_EQ(granted["AdManager"]["hasWatched"], true);
  EXPECT_EQ(granted["ContinueTimer"]["runOnce"], true);
  EXPECT_FALSE(Visible(granted, kContinuePanel));
  const nlohmann::json& after = run.dump;
  EXPECT_EQ(after["GameManager"]["hasGameStarted"], true) << "flight resumes 0.05 s after the continue";
  EXPECT_EQ(after["GameManager"]["isContinuing"], false);
  EXPECT_EQ(after["GameManager"]["runTwice"], true);
  EXPECT_EQ(after["DestroyManager"]["isDestroyed"], false);
  EXPECT_EQ(after["Ship"]["respawn"], true) << "the continued craft has its grace period";
  // Each run starts with empty data, so a missing key means that this crash was not counted. A run
  // that ends in game over leaves 1 here.
  EXPECT_FALSE(after["prefs"].contains("DeathCount"));
  // The braces build an array of one element, so the log must hold this line and nothing else.
  EXPECT_EQ(after["log"], nlohmann::json{"Ad show"});
}

// The continued craft blinks through its grace period, so the player sees it is protected, and
// shows steadily again once the grace is over.
TEST_F(ContinueOfferEndToEnd, TheContinuedCraftBlinksUntilItsGraceEnds) {
  const long crash = Crash();
  std::string script = UpToFrame(crash + 3 + 60) + "up\nframes 1\ntap ContinueButton\nwait 5.1\n";
  constexpr int kSamples = 14;  // every 0.25 s, 3.5 s of the 4 s grace
  for (int i = 0; i < kSamples; ++i) script += "wait 0.25\n" + Dump("grace" + std::to_string(i) + ".json");
  const auto run = Run(script + "wait 1.5\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  float lowest = 1;
  for (int i = 0; i < kSamples; ++i) {
    const nlohmann::json d = Read("grace" + std::to_string(i) + ".json");
    ASSERT_EQ(d["Ship"]["respawn"], true) << "sample " << i << " is inside the grace";
    ASSERT_EQ(d["Ship"]["active"], true);
    lowest = std::min(lowest, d["Ship"]["alpha"].get<float>());
  }
  EXPECT_LT(lowest, 0.5f) << "the craft fades out and in while protected";
  EXPECT_EQ(run.dump["Ship"]["respawn"], false);
  EXPECT_EQ(run.dump["Ship"]["alpha"], 1.0) << "steady once the grace is over";
}

TEST_F(ContinueOfferEndToEnd, DeclineInTheFrameTheAdvertisementFinishesLosesToTheContinue) {
  const long crash = Crash();
  // The press of continue is seen in its first frame; the advertisement covers the screen from the
  // next one for 300 frames, and its end is reported at the start of the frame after those.
  const auto run = Run(UpToFrame(crash + 60) + "up\nframes 1\ntap ContinueButton\nframes 300\n" + Dump("last.json") +
                       "tap NotNowButton\n" + Dump("both.json") + "frames 5\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json last = Read("last.json");
  EXPECT_EQ(last["AdService"]["overlay"]["showing"], true) << "the decline comes in the very frame it ends";
  const nlohmann::json both = Read("both.json");
  // The decline and the finished advertisement both show in this one dump, which proves that they
  // met in the same frame. Only then does isGameOver staying false show that the continue won.
  EXPECT_EQ(both["ContinueTimer"]["notNowPressed"], true) << "the decline reached the offer in that frame";
  EXPECT_EQ(both["AdManager"]["hasWatched"], true);
  EXPECT_EQ(both["ContinueTimer"]["runOnce"], true);
  EXPECT_EQ(both["GameManager"]["isGameOver"], false);
  // Five frames later the decline must still have had no effect, so it was dropped and not merely
  // delayed.
  EXPECT_EQ(run.dump["GameManager"]["isGameOver"], false);
  EXPECT_FALSE(Visible(run.dump, kGameOver));
}

TEST_F(ContinueOfferEndToEnd, ASkippedOrFailedAdvertisementGivesNoContinueAndTheDeclineStillEndsTheOffer) {
  for (const std::string ads : {"skip", "fail-show"}) {
    const long crash = Crash(ads);
    const auto run = Run(UpToFrame(crash + 60) + "up\nframes 1\ntap ContinueButton\nwait 7\n" + Dump("waited.json") +
                             "tap NotNowButton\nframes 2\n",
                         ads);
    ASSERT_EQ(run.status, 0) << ads << run.errors;
    // Both modes write to the same waited.json. Each pass reads it before the next run replaces
    // it.
    const nlohmann::json waited = Read("waited.json");
    EXPECT_EQ(waited["AdManager"]["hasWatched"], false) << ads;
    EXPECT_EQ(waited["ContinueTimer"]["runOnce"], false) << ads;
    EXPECT_EQ(waited["GameManager"]["isGameOver"], false) << ads << ": the stopped countdown never ends the run";
    // The offer is still open after the failed advertisement, which is what lets the tap on
    // NotNowButton end the run in the final dump.
    EXPECT_EQ(waited["ContinueTimer"]["active"], true) << ads;
    EXPECT_TRUE(Visible(run.dump, kGameOver)) << ads;
    EXPECT_EQ(run.dump["GameManager"]["isGameOver"], true) << ads;
    EXPECT_EQ(run.dump["prefs"]["DeathCount"], 1) << ads;
  }
}

TEST_F(ContinueOfferEndToEnd, WithoutAnAdapterTheCountdownRunsOutAndContinueOnlyStopsIt) {
  const long crash = Crash("none");
  const auto run = Run(UpToFrame(crash + 60) + "up\nframes 1\ntap ContinueButton\nwait 12\n" + Dump("stopped.json") +
                           "tap NotNowButton\nframes 2\n",
                       "none");
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json stopped = Read("stopped.json");
  EXPECT_FALSE(stopped.contains("AdManager"));
  EXPECT_FALSE(stopped.contains("AdService"));
  EXPECT_EQ(stopped["ContinueTimer"]["hasBeenPressed"], true);
  // About 1 s of the 10 s countdown is gone at the press, and the wait of 12 s outlasts the
  // remaining 9. The run can only still be going because the press stopped the timer.
  EXPECT_EQ(stopped["GameManager"]["isGameOver"], false);
  EXPECT_EQ(run.dump["GameManager"]["isGameOver"], true);
}

TEST_F(ContinueOfferEndToEnd, APauseDuringTheWaitBeforeThePanelHoldsItBack) {
  const long crash = Crash();
  const auto run = Run(UpToFrame(crash) + "key escape\nframes 1\nwait 2\n" + Dump("paused.json") +
                       "key escape\nframes 5\n" + Dump("resumed.json"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json paused = Read("paused.json");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_TRUE(Visible(paused, "HudCanvas/PausePanel"));
  // The 2 s wait is forty times the delay before the panel, so a delay that ignored the pause
  // would show here.
  EXPECT_FALSE(Visible(paused, kContinuePanel)) << "the 0.05 s wait stands still";
  const nlohmann::json resumed = Read("resumed.json");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_FALSE(Visible(resumed, "HudCanvas/PausePanel"));
  // Five frames after the second escape cover the three that 0.05 s takes.
  EXPECT_TRUE(Visible(resumed, kContinuePanel));
}

// A granted continue leaves the run without its start flag for 0.05 s, until the glider flies
// again. The back key once asked "Quit the game?" in that gap, and the panel then stayed over the
// flying run; a press while the advertisement covered the screen paused the game instead, so the
// viewing ended while paused and the next press both resumed and asked. The advertisement takes the
// back key as it takes presses, and around the grant the back key only pauses the run, as in flight.
TEST_F(ContinueOfferEndToEnd, TheBackKeyAroundAGrantedContinueNeverAsksToQuit) {
  const long crash = Crash();
  struct Case {
    const char* when;
    std::string script;  // from the press of continue to one press of the back key in the run
  };
  // The advertisement covers the screen for the 300 frames after the press; the grant comes in the
  // frame after those.
  const Case cases[] = {
      {"while the advertisement covers the screen, and after the grant",
       "frames 100\nkey escape\nframes 1\n" + Dump("covered.json") + "frames 250\nkey escape\nframes 1\n"},
      {"in the frame of the grant", "frames 300\nkey escape\nframes 1\n"},
      {"one frame after the grant", "frames 301\nkey escape\nframes 1\n"},
      {"two frames after the grant", "frames 302\nkey escape\nframes 1\n"},
      {"three frames after the grant", "frames 303\nkey escape\nframes 1\n"},
      {"four frames after the grant", "frames 304\nkey escape\nframes 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const auto run = Run(UpToFrame(crash + 60) + "up\nframes 1\ntap ContinueButton\n" + c.script + Dump("back.json") +
                         "frames 10\nkey escape\nframes 10\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    if (std::filesystem::exists(work_.Path() / "covered.json")) {
      const nlohmann::json covered = Read("covered.json");
      std::filesystem::remove(work_.Path() / "covered.json");
      EXPECT_EQ(covered["AdService"]["overlay"]["showing"], true);
      EXPECT_EQ(covered["timeScale"], 1.0) << "the advertisement took the back key";
      EXPECT_FALSE(Visible(covered, kPausePanel));
      EXPECT_FALSE(Visible(covered, kQuitPanel));
    }
    const nlohmann::json back = Read("back.json");
    EXPECT_EQ(back["ContinueTimer"]["runOnce"], true) << "the continue was granted before the press";
    EXPECT_FALSE(Visible(back, kQuitPanel));
    EXPECT_TRUE(Visible(back, kPausePanel)) << "the back key pauses the continued run";
    EXPECT_EQ(back["timeScale"], 0.0);
    const nlohmann::json& resumed = run.dump;
    EXPECT_FALSE(Visible(resumed, kQuitPanel));
    EXPECT_FALSE(Visible(resumed, kPausePanel));
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["GameManager"]["hasGameStarted"], true) << "the continued run flies on";
    EXPECT_EQ(resumed["GameManager"]["isContinuing"], false);
    EXPECT_EQ(resumed["GameManager"]["isGameOver"], false);
  }
}

// The countdown once ended the run and still started the advertisement when continue was pressed
// in the very frame it reached 0: the advertisement then played over the game-over panel and bought
// nothing. A press in the frame before still buys the continue.
TEST_F(ContinueOfferEndToEnd, ThePressInTheFrameTheCountdownRunsOutStartsNoAdvertisement) {
  const long crash = Crash();
  const std::string climbed = UpToFrame(crash + 60) + "up\n";
  const auto over = FirstFrame(work_.Path(), kClimb + climbed,
                               [](const nlohmann::json& d) { return d["GameManager"]["isGameOver"] == true; },
                               {"--screen", "Game", "--ads", "ok"}, 15);
  ASSERT_TRUE(over) << "the countdown never ran out";
  for (const long before : {1L, 0L}) {
    SCOPED_TRACE(before ? "a frame before the countdown runs out" : "in the frame the countdown runs out");
    // The tap presses in the frame after the ones run before it.
    const auto run = Run(climbed + "frames " + std::to_string(*over - before - 1 - (crash + 60)) +
                         "\ntap ContinueButton\n" + Dump("pressed.json") + "wait 5.2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json pressed = Read("pressed.json");
    ASSERT_EQ(pressed["frame"], *over - before);
    const nlohmann::json& d = run.dump;
    EXPECT_EQ(d["AdService"]["overlay"]["showing"], false);
    if (before) {
      EXPECT_EQ(pressed["ContinueTimer"]["hasBeenPressed"], true);
      EXPECT_GT(pressed["ContinueTimer"]["timer"].get<float>(), 0.0f);
      EXPECT_TRUE(Shows(d, "show rewardedVideo"));
      EXPECT_EQ(d["AdManager"]["hasWatched"], true);
      EXPECT_EQ(d["ContinueTimer"]["runOnce"], true) << "the completed viewing bought the continue";
      EXPECT_EQ(d["GameManager"]["isGameOver"], false);
      EXPECT_FALSE(Visible(d, kGameOver));
    } else {
      EXPECT_EQ(pressed["ContinueTimer"]["continuePressed"], true) << "the press reached the button in that frame";
      EXPECT_EQ(pressed["ContinueTimer"]["timer"], 0.0);
      EXPECT_EQ(pressed["GameManager"]["isGameOver"], true);
      EXPECT_FALSE(Shows(pressed, "show rewardedVideo"));
      EXPECT_FALSE(Shows(d, "show rewardedVideo")) << "no advertisement once the run is over";
      EXPECT_EQ(d["AdManager"]["hasWatched"], false);
      EXPECT_TRUE(Visible(d, kGameOver));
      EXPECT_EQ(d["prefs"]["DeathCount"], 1);
    }
  }
}

}  // namespace
