/*
 * Plays short scripts through the headless game binary and checks what comes back: exit status,
 * error text and state dumps. Each test makes fresh work and player directories and hands RunGame
 * a script. State is read at two kinds of moment: files that the script's own dump commands write
 * midway, and run.dump, taken at the end. In these tests status 0 goes with an empty log, 1 with a
 * run that finished but logged a complaint, and 2 with input refused at the start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

TEST(SessionEndToEnd, TheSplashOpensTheGameAndTheStartTapStartsTheRun) {
  TempDir work, data;
  // No --screen is passed, so the run begins on the splash. The two dumps bracket the change of
  // screen: the first at 1.4 s must still show the splash, the second at 1.4 + 0.2 = 1.6 s the
  // game.
  const auto run = RunGame(work.Path(), data.Path(),
                           "wait 1.4\n"
                           "dump " + (work.Path() / "splash.json").string() + "\n"
                           "wait 0.2\n"
                           "dump " + (work.Path() / "prestart.json").string() + "\n"
                           "tap TapToStart\n"
                           "frames 2\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // This parse throws on malformed text, so the status is asserted first: a failed run then
  // reports its own errors.
  const auto splash = nlohmann::json::parse(testing_support::ReadFile(work.Path() / "splash.json"));
  EXPECT_EQ(splash["screen"], "Splash");
  EXPECT_FALSE(splash.contains("GameManager"));
  const auto prestart = nlohmann::json::parse(testing_support::ReadFile(work.Path() / "prestart.json"));
  EXPECT_EQ(prestart["screen"], "Game");
  EXPECT_EQ(prestart["GameManager"]["hasGameStarted"], false);
  // Compares the whole object, so a field added to this panel's dump fails here too.
  EXPECT_EQ(prestart["GameManager"]["continuePanel"], (nlohmann::json{{"present", true}, {"active", false}, {"visible", false}}));
  EXPECT_EQ(run.dump["screen"], "Game");
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], true);
  EXPECT_EQ(run.dump["DestroyManager"]["isDestroyed"], false);
  EXPECT_EQ(run.dump["log"], nlohmann::json::array());
}

// A run in flight whose window loses the focus pauses, as the pause button does, and stands still
// while the player is elsewhere; back at the window it stays paused until the player resumes it.
TEST(SessionEndToEnd, AFlightStandsStillWhileItsWindowHasNoFocus) {
  TempDir work, data;
  const std::filesystem::path before = work.Path() / "before.json", away = work.Path() / "away.json";
  // The first dump comes after "focus out", so the two dumps differ only by the 2 s wait between
  // them; the final state is taken 1 s after the focus returns.
  const auto run = RunGame(work.Path(), data.Path(),
                           "wait 1\ntap TapToStart\nwait 1\nfocus out\ndump " + before.string() + "\nwait 2\ndump " +
                               away.string() + "\nfocus in\nwait 1\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto b = nlohmann::json::parse(testing_support::ReadFile(before));
  const auto a = nlohmann::json::parse(testing_support::ReadFile(away));
  EXPECT_EQ(b["GameManager"]["hasGameStarted"], true);
  EXPECT_EQ(a["frame"], b["frame"]) << "no frame ran while the window had no focus";
  for (const auto& d : {a, run.dump}) {
    EXPECT_EQ(d["timeScale"], 0.0) << "paused";
    EXPECT_EQ(d["widgets"]["HudCanvas/PausePanel"]["visible"], true);
  }
  EXPECT_EQ(run.dump["Ship"]["position"], b["Ship"]["position"]) << "the glider did not move on";
  EXPECT_EQ(run.dump["log"], nlohmann::json::array());
}

TEST(SessionEndToEnd, BadInputStopsBeforeAnythingRunsWithStatusTwo) {
  TempDir work, data;
  struct Case {
    std::string script;
    std::vector<std::string> extra;
    std::string message;
  };
  const Case cases[] = {
      {"frames 1\n", {"--bogus"}, "unknown argument '--bogus'"},
      {"frames 1\nleap 3\n", {}, "script.txt:2: unknown command 'leap'"},
      {"frames 1\n", {"--screen", "Nowhere"}, "no screen named or numbered 'Nowhere'"},
      {"frames 1\n", {"--fps", "zero"}, "--fps needs"},
  };
  for (const Case& c : cases) {
    const auto run = RunGame(work.Path(), data.Path(), c.script, c.extra);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(run.dump.is_null()) << "nothing ran, so nothing was dumped";
  }
}

TEST(SessionEndToEnd, ATapOnSomethingAbsentIsReportedAndTheRunGoesOn) {
  TempDir work, data;
  const auto run = RunGame(work.Path(), data.Path(), "tap NoSuchWidget\nframes 3\n", {"--screen", "Game"});
  EXPECT_EQ(run.status, 1);
  ASSERT_TRUE(run.dump.is_object());
  // The failed tap uses up no frame: the count is just the script's three.
  EXPECT_EQ(run.dump["frame"], 3);
  // Asserted, not expected, because the next line indexes entry 0 of a const array, which is
  // undefined when the log is empty.
  ASSERT_EQ(run.dump["log"].size(), 1u);
  EXPECT_NE(run.dump["log"][0].get<std::string>().find("NoSuchWidget"), std::string::npos);
}

}  // namespace
