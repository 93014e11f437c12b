#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/RunGame.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

// The built-in pilot on level 1 over twenty seeds: a new player's first level must be one that can
// be flown, and the pilot's runs end by themselves once decided.
TEST(AutopilotEndToEnd, Level1IsCompletedInAtLeast18Of20Seeds) {
  constexpr int kSeeds = 20;
  // The whole batch is short: a pilot that stopped finishing its runs would show here first.
  constexpr auto kWallCap = std::chrono::seconds(120);
  std::vector<GameRun> runs(kSeeds);
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (int i = 0; i < 2 * kSeeds; ++i) dirs.push_back(std::make_unique<TempDir>());

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kSeeds; ++i)
    threads.emplace_back([&, i] {
      runs[i] = RunGame(dirs[2 * i]->Path(), dirs[2 * i + 1]->Path(), "",
                        {"--autoplay", "--screen", "Game", "--seed", std::to_string(i + 1)});
    });
  for (auto& t : threads) t.join();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, kWallCap);

  int completed = 0;
  for (int i = 0; i < kSeeds; ++i) {
    SCOPED_TRACE("seed " + std::to_string(i + 1));
    const GameRun& run = runs[i];
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.dump.is_object());
    const auto& level = run.dump.at("LevelManager");
    const bool complete = level.at("isLevelComplete").get<bool>();
    completed += complete;
    EXPECT_EQ(level.at("currentLevel"), complete ? 2 : 1) << "a completed level is stored";
    EXPECT_TRUE(complete || run.dump.at("DestroyManager").at("isDestroyed").get<bool>()) << "every run is decided";
    EXPECT_FALSE(run.dump.at("GameManager").at("isContinuing").get<bool>()) << "the pilot never continues";
    EXPECT_GT(run.dump.at("Ship").at("distanceTraveled").get<float>(), 0) << "it flew with the finger down";
  }
  EXPECT_GE(completed, 18);
}

}  // namespace

namespace {

// A script's tap starts the run and its release lifts the finger the pilot had put down: the pilot
// puts it down again and flies on.
TEST(AutopilotEndToEnd, ThePilotFliesARunAScriptStarted) {
  TempDir work, data;
  const std::string mid = (work.Path() / "mid.json").string();
  const GameRun run = RunGame(work.Path(), data.Path(), "frames 2\ntap TapToStart\nwait 5\ndump " + mid + "\n",
                              {"--autoplay", "--screen", "Game", "--seed", "3"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json flying = nlohmann::json::parse(testing_support::ReadFile(mid));
  EXPECT_TRUE(flying.at("Ship").at("isHandDown").get<bool>());
  EXPECT_GT(flying.at("Ship").at("distanceTraveled").get<float>(), 0.2f) << "held for most of the 5 s (0.25 in all)";
  const auto& level = run.dump.at("LevelManager");
  EXPECT_TRUE(level.at("isLevelComplete").get<bool>() || run.dump.at("DestroyManager").at("isDestroyed").get<bool>());
}

}  // namespace
