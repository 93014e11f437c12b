#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/NamedPipe.h"
#include "engine/storage/PreferenceStore.h"
#include "game/progress/save/SaveFiles.h"
#include "CourseWithoutHazards.h"
#include "PlayARun.h"
#include "PlayerOnLevelFive.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::CourseWithoutHazards;
using testing_support::PlayerOnLevelFive;
using testing_support::RunGame;
using testing_support::TempDir;

// A damaged preference file once lost the "Levels" marker, and with it the level file: the next
// run started at level 1 and its save replaced a good level-5 record with level 2.
TEST(DamagedStoreEndToEnd, ADamagedPreferenceFileNeverCostsTheLevelRecord) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    int startLevel;       // the level the damaged run plays
    int savedLevel;       // the level record after it
    int nextStartLevel;   // the level the run after that starts on
  };
  auto file = [](const std::filesystem::path& player) { return player / "prefs.dat"; };
  const Case cases[] = {
      // The previous generation still holds the marker: nothing is lost.
      {"garbage, previous generation intact", [&](const auto& p) { std::ofstream(file(p)) << "garbage"; }, 5, 6, 6},
      {"missing, previous generation intact", [&](const auto& p) { std::filesystem::remove(file(p)); }, 5, 6, 6},
      // Neither generation: the run starts over, as the rules say, but writes no save file; the
      // next run finds the marker again and the level record untouched.
      {"both generations damaged",
       [&](const auto& p) {
         std::ofstream(file(p)) << "garbage";
         std::ofstream(p / "prefs.dat.prev") << "garbage";
       },
       1, 5, 5},
  };
  for (const Case& c : cases) {
    TempDir work, player;
    const std::filesystem::path data = CourseWithoutHazards(work.Path());
    const std::vector<std::string> options = {"--data", data.string(), "--screen", "Game"};
    PlayerOnLevelFive(player.Path());
    c.damage(player.Path());

    const auto damaged = RunGame(work.Path(), player.Path(), testing_support::kPlayARun, options);
    ASSERT_EQ(damaged.status, 0) << c.name << ": " << damaged.errors;
    ASSERT_TRUE(damaged.dump.is_object()) << c.name << ": " << damaged.errors;
    EXPECT_EQ(damaged.dump["LevelManager"]["isLevelComplete"], true) << c.name;
    EXPECT_EQ(damaged.dump["LevelManager"]["currentLevel"], c.startLevel + 1) << c.name;
    EXPECT_NE(damaged.errors.find((player.Path() / "prefs.dat").string()), std::string::npos) << c.name << ": " << damaged.errors;
    EXPECT_EQ(damaged.dump["files"]["/levelData.dat"]["members"]["currentLevel"], c.savedLevel) << c.name;

    const auto next = RunGame(work.Path(), player.Path(), "frames 3\n", options);
    ASSERT_TRUE(next.dump.is_object()) << c.name << ": " << next.errors;
    EXPECT_EQ(next.dump["LevelManager"]["currentLevel"], c.nextStartLevel) << c.name;
    EXPECT_EQ(next.dump["log"], json::array()) << c.name;
  }
}

// What cannot be read is not replaced, and neither is any save file beside it.
TEST(DamagedStoreEndToEnd, APreferenceFileThatCannotBeReadLeavesEverySaveFileUntouched) {
  TempDir work, player;
  const std::filesystem::path data = CourseWithoutHazards(work.Path());
  PlayerOnLevelFive(player.Path());
  std::filesystem::remove(player.Path() / "prefs.dat");
  std::filesystem::remove(player.Path() / "prefs.dat.prev");
  std::filesystem::create_directory(player.Path() / "prefs.dat");
  const std::string levelBefore = testing_support::ReadFile(player.Path() / "levelData.dat");

  const auto run = RunGame(work.Path(), player.Path(), testing_support::kPlayARun, {"--data", data.string(), "--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["LevelManager"]["isLevelComplete"], true);
  EXPECT_NE(run.errors.find("unreadable"), std::string::npos) << run.errors;
  EXPECT_EQ(testing_support::ReadFile(player.Path() / "levelData.dat"), levelBefore);
  for (std::string_view name : game::SaveFileNames) {
    if (name == game::LevelDataFileName) continue;
    EXPECT_FALSE(std::filesystem::exists(player.Path() / std::string(name.substr(1)))) << name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(player.Path() / "prefs.dat"));
}

// A named pipe in a file's place once hung the game for good, waiting for a writer.
TEST(DamagedStoreEndToEnd, NamedPipesInPlaceOfFilesAreDamagedFilesNotAHang) {
  for (const char* name : {"prefs.dat", "levelData.dat"}) {
    TempDir work, player;
    PlayerOnLevelFive(player.Path());
    const std::filesystem::path pipe = player.Path() / name;
    std::filesystem::remove(pipe);
    ASSERT_TRUE(testing_support::MakeNamedPipe(pipe));

    testing_support::GameRun run;
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(pipe, [&] { run = RunGame(work.Path(), player.Path(), "frames 3\n", {"--screen", "Game"}); }))
        << name;
    EXPECT_EQ(run.status, 0) << name << ": " << run.errors;
    EXPECT_NE(run.errors.find("not a regular file"), std::string::npos) << name << ": " << run.errors;
    ASSERT_TRUE(run.dump.is_object()) << name;
    EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], 5) << name << ": the previous generation stands in";
  }
}

// A stream just under the old 16 MiB limit: one Boolean array, a byte an element, which decoded
// into a 64-byte entry an element (three such files cost the game about a gigabyte).
void WriteHugeArrayStream(const std::filesystem::path& file) {
  const std::uint32_t length = (16u << 20) - 32;
  // The header: root 1, header id -1, format 1.0.
  std::string bytes = {0x00, 0x01, 0x00,   0x00,   0x00,   '\xff', '\xff', '\xff', '\xff',
                       0x01, 0x00, 0x00,   0x00,   0x00,   0x00,   0x00,   0x00};
  bytes += std::string{0x0F, 0x01, 0x00, 0x00, 0x00};
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  bytes.push_back(0x01);  // Boolean
  bytes.append(length, '\x01');
  bytes.push_back(0x0B);  // MessageEnd
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(DamagedStoreEndToEnd, HugeSaveFilesAreRefusedUnread) {
  TempDir work, player;
  PlayerOnLevelFive(player.Path());
  for (const char* name : {"levelData.dat", "coinAccounts.dat", "playerstats.dat"})
    WriteHugeArrayStream(player.Path() / name);

  const auto run = RunGame(work.Path(), player.Path(), "frames 3\n", {"--screen", "Game"});
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const char* name : {"levelData.dat", "coinAccounts.dat", "playerstats.dat"}) {
    const std::string file = (player.Path() / name).string();
    const std::size_t at = run.errors.find("save file '" + file + "'");
    ASSERT_NE(at, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.substr(at, run.errors.find('\n', at) - at).find("too large"), std::string::npos) << run.errors;
  }
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], 5) << "the previous generation stands in";
}

}  // namespace
