#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CrashProbe.h"
#include "PlayerOnLevelFive.h"

namespace {

using testing_support::ReadDump;
using testing_support::RunGame;
using testing_support::TempDir;

bool Visible(const nlohmann::json& dump, const std::string& widget) {
  return dump["widgets"].contains(widget) && dump["widgets"][widget]["visible"] == true;
}

std::string Text(const nlohmann::json& dump, const std::string& widget) {
  return dump["widgets"].contains(widget) ? dump["widgets"][widget].value("text", std::string()) : std::string();
}

const std::string kChallengeName = "ChallengeCanvas/ChallengePanel/ChallengeNameText";
const std::string kBanner = "ChallengeCanvas/ChallengeBanner";
const std::string kBannerText = "ChallengeCanvas/ChallengeBanner/ChallengeText";
const std::string kGliderNotice = "HudCanvas/GliderUnlockedPanel";
const std::string kProgressNotice = "ProgressNotice/NoticePanel";
const std::string kProgressReason = "ProgressNotice/NoticePanel/NoticeReason";

class StartScreenEndToEnd : public ::testing::Test {
 protected:
  std::string Dump(const std::string& name) { return "dump " + (work_.Path() / name).string() + "\n"; }
  nlohmann::json Read(const std::string& name) { return ReadDump(work_.Path() / name); }
  TempDir work_, data_;
};

// The start screen tells the next challenge and a newly unlocked glider; once the run starts, the
// challenge is told once more by its banner, which then leaves, and nothing of the start screen
// stays over the course or under a later panel.
TEST_F(StartScreenEndToEnd, FlightShowsTheChallengeOnceAndTheStartScreensCardsLeave) {
  testing_support::PlayerOnLevelFive(data_.Path());
  const auto run = RunGame(work_.Path(), data_.Path(),
                           "frames 2\n" + Dump("start.json") + "tap TapToStart\nframes 1\ndown 0.5 0.75\nwait 1\n" +
                               Dump("flight.json") + "wait 4\n" + Dump("later.json") + "up\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;

  const nlohmann::json start = Read("start.json");
  const std::string challenge = Text(start, kChallengeName);
  ASSERT_FALSE(challenge.empty());
  EXPECT_TRUE(Visible(start, kChallengeName));
  EXPECT_FALSE(Visible(start, kBanner)) << "no banner before the run";
  EXPECT_TRUE(Visible(start, kGliderNotice)) << "level 5 unlocks the first level glider";
  EXPECT_EQ(start["NewGliderUnlocked"][0]["gliderImage"], "glider-shadedShip") << "the notice shows that glider";
  EXPECT_FALSE(Visible(start, kProgressNotice)) << "progress is being kept";

  const nlohmann::json flight = Read("flight.json");
  EXPECT_EQ(flight["GameManager"]["hasGameStarted"], true);
  EXPECT_FALSE(Visible(flight, kChallengeName)) << "the start screen's challenge card leaves with the start";
  EXPECT_TRUE(Visible(flight, kBannerText));
  EXPECT_EQ(Text(flight, kBannerText), challenge) << "the banner names the challenge now tracked";
  EXPECT_FALSE(Visible(flight, kGliderNotice));

  const nlohmann::json later = Read("later.json");
  EXPECT_FALSE(Visible(later, kBanner)) << "the banner leaves after a few seconds";
  EXPECT_FALSE(Visible(later, kChallengeName));
  EXPECT_FALSE(Visible(later, kGliderNotice));
}

// A directory that takes no files (permission bits do not stop root; a kernel file system that
// takes no new files does).
std::filesystem::path UnwritableDirectory() {
  const std::filesystem::path readOnly = "/sys/kernel";
  const std::filesystem::path trial = readOnly / "updraft-test-trial";
  const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(trial.c_str());
    return {};
  }
  return std::filesystem::is_directory(readOnly) ? readOnly : std::filesystem::path();
}

// The player is told once, on the screen, that this run's progress is not being kept, and why;
// the notice leaves by itself and does not come back on the next screen.
TEST_F(StartScreenEndToEnd, AnUnwritableDataDirectoryIsToldOnceOnTheScreen) {
  const std::filesystem::path readOnly = UnwritableDirectory();
  if (readOnly.empty()) GTEST_SKIP() << "no unwritable directory here";
  const auto run = RunGame(work_.Path(), readOnly,
                           "frames 2\n" + Dump("told.json") + "wait 9\n" + Dump("gone.json") +
                               "tap SkinsButton\nframes 3\n" + Dump("skins.json") + "tap BackToHome\nframes 3\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;

  const nlohmann::json told = Read("told.json");
  EXPECT_TRUE(Visible(told, kProgressNotice));
  EXPECT_NE(Text(told, kProgressReason).find("'" + readOnly.string() + "' cannot be written"), std::string::npos)
      << Text(told, kProgressReason);
  EXPECT_EQ(Text(told, "ProgressNotice/NoticePanel/NoticeHeadline"), "Progress is not being saved");

  EXPECT_FALSE(Visible(Read("gone.json"), kProgressNotice)) << "it leaves after a few seconds";
  const nlohmann::json skins = Read("skins.json");
  ASSERT_EQ(skins["screen"], "Skins");
  EXPECT_FALSE(Visible(skins, kProgressNotice)) << "told once per program run";
  EXPECT_FALSE(Visible(run.dump, kProgressNotice));
}

// A tap on the notice puts it away at once.
TEST_F(StartScreenEndToEnd, ATapOnTheProgressNoticeClosesIt) {
  const std::filesystem::path readOnly = UnwritableDirectory();
  if (readOnly.empty()) GTEST_SKIP() << "no unwritable directory here";
  const auto run = RunGame(work_.Path(), readOnly, "frames 2\ntap NoticePanel\nframes 2\n", {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(Visible(run.dump, kProgressNotice));
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], false) << "the tap went to the notice, not the start area";
}

}  // namespace
