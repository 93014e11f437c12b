#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "PlayARun.h"
#include "PlayerOnLevelFive.h"
#include "RunningGame.h"
#include "engine/storage/PreferenceStore.h"
#include "support/ChildProcess.h"
#include "support/RunGame.h"

namespace {

using testing_support::kPlayARun;

using nlohmann::json;
using testing_support::RunGame;
using testing_support::RunningGame;
using testing_support::TempDir;

// A game left open: it has read its files and holds the directory until it ends. Its first second
// logs the advertising service's start; after that it writes nothing while it waits.
const char* kStayOpen = "wait 1\nstarted\nwait 600\n";

// Every entry of a directory: its content and which file it is (a save replaces the file).
using Listing = std::map<std::string, std::tuple<std::string, ino_t, std::int64_t>>;
Listing ListingOf(const std::filesystem::path& dir) {
  Listing listing;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    listing[entry.path().filename().string()] = {testing_support::ReadFile(entry.path()), info.st_ino,
                                                 info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return listing;
}

std::string InUseLine(const std::filesystem::path& player) {
  return "another Updraft is using the data directory '" + player.string() + "'; this run's progress is not kept";
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A player starts the game a second time while the first is still open, in a window or headless:
// the second plays, but says once that its progress is not kept and leaves every file of the first
// as it is (a window's settings and the log included); the save tool refuses to edit under the
// first too.
TEST(OneGamePerDirectoryEndToEnd, ASecondGameOnTheSameDirectoryPlaysButWritesNothingAndSaysSo) {
  TempDir first, second, player;
  testing_support::PlayerOnLevelFive(player.Path());
  RunningGame open(first.Path(), player.Path(), kStayOpen, {"--screen", "Game"});
  ASSERT_TRUE(open.WaitUntilStarted().is_object()) << testing_support::ReadFile(first / "stderr.txt");
  const Listing before = ListingOf(player.Path());

  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "in a window" : "headless");
    // The notice's state is dumped as soon as it shows, before the run.
    const std::filesystem::path notice = second / "notice.json";
    const std::string script = "frames 3\ndump " + notice.string() + "\n" + kPlayARun;
    const auto run = window ? testing_support::RunWindowGame(second.Path(), player.Path(), script, {"--screen", "Game"})
                            : RunGame(second.Path(), player.Path(), script, {"--screen", "Game"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.dump.is_object()) << run.errors;
    const json shown = json::parse(testing_support::ReadFile(notice), nullptr, false);
    ASSERT_TRUE(shown.is_object()) << run.errors;
    EXPECT_EQ(shown["widgets"]["ProgressNotice/NoticePanel/NoticeReason"],
              json({{"text", InUseLine(player.Path())}, {"visible", true}}))
        << "the player is told in the game, not only on stderr";
    EXPECT_EQ(run.dump["log"], json::array({InUseLine(player.Path())}));
    EXPECT_EQ(Occurrences(run.errors, InUseLine(player.Path())), 1) << run.errors;
    EXPECT_EQ(Occurrences(run.errors, "[error]"), 1) << "no line per held save: " << run.errors;
    // It did play, from the first game's files, and would have saved.
    EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], 5);
    EXPECT_TRUE(run.dump["GameManager"]["isGameOver"] == true || run.dump["LevelManager"]["isLevelComplete"] == true)
        << run.dump["GameManager"];
    EXPECT_NE(run.dump["prefs"], json({{"Levels", 20}, {"Distance", 300}})) << "the run changed nothing to save";
    EXPECT_EQ(ListingOf(player.Path()), before) << "no file written, replaced, made or removed";
  }

  testing_support::ChildProcess tool({UPDRAFT_BINARY_DIR "/updraft-save", "set-pref", player.Path().string(), "Levels", "1"},
                                     second / "tool.out", second / "tool.err");
  EXPECT_EQ(tool.Wait(std::chrono::seconds(30)), 1);
  EXPECT_NE(tool.Err().find("another Updraft is using the data directory '" + player.Path().string() + "'"),
            std::string::npos)
      << tool.Err();
  EXPECT_EQ(ListingOf(player.Path()), before);
}

// However the first game ends, the next one on the directory keeps its progress: a crash or a kill
// never leaves the directory held.
TEST(OneGamePerDirectoryEndToEnd, TheNextGameKeepsItsProgressOnceTheFirstHasEndedHoweverItEnded) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the first game killed" : "the first game quit");
    TempDir first, second, player;
    testing_support::PlayerOnLevelFive(player.Path());
    {
      RunningGame open(first.Path(), player.Path(), killed ? kStayOpen : "started\nwait 1\n", {"--screen", "Game"});
      ASSERT_TRUE(open.WaitUntilStarted().is_object()) << testing_support::ReadFile(first / "stderr.txt");
      if (!killed) {
        EXPECT_EQ(open.Finish().status, 0);
      }
    }  // a game still running here is killed
    const auto run = RunGame(second.Path(), player.Path(), kPlayARun, {"--screen", "Game"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.dump.is_object()) << run.errors;
    EXPECT_EQ(run.errors.find("another Updraft"), std::string::npos) << run.errors;
    EXPECT_EQ(run.dump["log"], json::array());
    // What the run counted is on disk.
    engine::PreferenceStore kept(player / "prefs.dat");
    EXPECT_EQ(json(kept.All()), run.dump["prefs"]);
    EXPECT_NE(run.dump["prefs"], json({{"Levels", 20}, {"Distance", 300}}));
  }
}

}  // namespace
