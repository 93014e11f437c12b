#include <gtest/gtest.h>

#include <string>

#include "CourseWithoutHazards.h"
#include "CrashProbe.h"
#include "PlayARun.h"

namespace {

using nlohmann::json;
using testing_support::kClimb;
using testing_support::RunGame;
using testing_support::TempDir;

const std::string kGameOver = "SessionCanvas/GameOverPanel/";

int NewBestSounds(const json& dump) {
  int n = 0;
  for (const json& s : dump["sounds"]) n += s["clip"] == "newbest";
  return n;
}

// Three runs on one data directory, each climbing straight up until the crash, with no
// advertisement to continue: the first sets a best (there was none), the second flies the same
// course to the same distance and so does not beat it, and the start screen of the third shows it.
TEST(EndOfRunEndToEnd, GameOverShowsTheRunsGoldAndANewBestOnlyWhenTheBestRises) {
  TempDir work, data;
  const std::vector<std::string> flags = {"--screen", "Game", "--ads", "fail-load", "--seed", "3"};
  const auto first = RunGame(work.Path(), data.Path(), kClimb + "wait 12\n", flags);
  ASSERT_EQ(first.status, 0) << first.errors;
  const json& d = first.dump;
  ASSERT_EQ(d["GameManager"]["isGameOver"], true) << "the climb crashed";
  const int best = d["prefs"]["Distance"].get<int>();
  ASSERT_GT(best, 0);
  EXPECT_EQ(d["widgets"]["HudCanvas/BestDistanceText"]["visible"], false) << "no best before the first run";
  EXPECT_EQ(d["RunSummary"]["bestBefore"], 0);
  EXPECT_EQ(d["RunSummary"]["newBest"], true);
  EXPECT_EQ(d["widgets"][kGameOver + "NewBestBadge"]["visible"], true);
  EXPECT_EQ(d["widgets"][kGameOver + "NewBestBadge/NewBestLabel"]["text"], "New best!");
  EXPECT_EQ(NewBestSounds(d), 1) << "once, however long the panel shows";
  EXPECT_EQ(d["widgets"]["HudCanvas/PauseButton"]["visible"], false) << "nothing left to pause";
  EXPECT_EQ(d["widgets"][kGameOver + "GoldThisRunText"]["text"],
            "Gold this run: " + std::to_string(d["CoinAccountsManager"]["currentGold"].get<int>()));

  const auto second = RunGame(work.Path(), data.Path(), kClimb + "wait 12\n", flags);
  ASSERT_EQ(second.status, 0) << second.errors;
  const json& e = second.dump;
  ASSERT_EQ(e["GameManager"]["isGameOver"], true);
  EXPECT_EQ(e["prefs"]["Distance"], best) << "the same course crashes at the same height";
  EXPECT_EQ(e["RunSummary"]["bestBefore"], best);
  EXPECT_EQ(e["RunSummary"]["newBest"], false);
  EXPECT_EQ(e["widgets"][kGameOver + "NewBestBadge"]["visible"], false);
  EXPECT_EQ(NewBestSounds(e), 0);
  EXPECT_EQ(e["widgets"][kGameOver + "GoldThisRunText"]["visible"], true);

  const auto third = RunGame(work.Path(), data.Path(), "frames 3\n", flags);
  ASSERT_EQ(third.status, 0) << third.errors;
  EXPECT_EQ(third.dump["widgets"]["HudCanvas/BestDistanceText"]["visible"], true);
  EXPECT_EQ(third.dump["widgets"]["HudCanvas/BestDistanceText"]["text"], "Best: " + std::to_string(best) + " M");
}

// A completed level is a new best too, the first time: its panel shows the badge and the run's gold.
TEST(EndOfRunEndToEnd, LevelCompleteShowsTheRunsGoldAndTheNewBest) {
  TempDir work, data;
  const auto course = testing_support::CourseWithoutHazards(work.Path());
  const auto run = RunGame(work.Path(), data.Path(), testing_support::kPlayARun, {"--screen", "Game", "--data", course.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const json& d = run.dump;
  ASSERT_EQ(d["LevelManager"]["isLevelComplete"], true);
  const std::string panel = "SessionCanvas/LevelCompletePanel/";
  EXPECT_EQ(d["RunSummary"]["newBest"], true);
  EXPECT_EQ(d["widgets"][panel + "NewBestBadge"]["visible"], true);
  EXPECT_EQ(d["widgets"]["SessionCanvas/GameOverPanel/NewBestBadge"]["visible"], false);
  EXPECT_EQ(NewBestSounds(d), 1);
  EXPECT_EQ(d["widgets"]["HudCanvas/PauseButton"]["visible"], false) << "nothing left to pause";
  EXPECT_EQ(d["widgets"][panel + "GoldThisRunText"]["text"],
            "Gold this run: " + std::to_string(d["CoinAccountsManager"]["currentGold"].get<int>()));
}

}  // namespace
