#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/NamedPipe.h"
#include "engine/storage/NrbfWriter.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"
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
// run started at level 1 and its save replaced a good level-5 record with level 2. Whatever the
// preference file's state, a level file that holds its record is read, and the run's level is kept.
TEST(DamagedStoreEndToEnd, ADamagedPreferenceFileNeverCostsTheLevelRecord) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  };
  auto file = [](const std::filesystem::path& player) { return player / "prefs.dat"; };
  const Case cases[] = {
      {"garbage, previous generation intact", [&](const auto& p) { std::ofstream(file(p)) << "garbage"; }},
      {"missing, previous generation intact", [&](const auto& p) { std::filesystem::remove(file(p)); }},
      // An older build kept a previous generation from before the marker was first written.
      {"cut short, previous generation from before the marker",
       [&](const auto& p) {
         std::filesystem::resize_file(file(p), 30);
         std::ofstream(p / "prefs.dat.prev") << engine::PreferenceStore::Serialize({{"Distance", 300}});
       }},
      // Neither generation: the marker is found again from the level file.
      {"both generations damaged",
       [&](const auto& p) {
         std::ofstream(file(p)) << "garbage";
         std::ofstream(p / "prefs.dat.prev") << "garbage";
       }},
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
    EXPECT_EQ(damaged.dump["LevelManager"]["currentLevel"], 6) << c.name << ": level 5 played";
    EXPECT_NE(damaged.errors.find((player.Path() / "prefs.dat").string()), std::string::npos) << c.name << ": " << damaged.errors;
    EXPECT_EQ(damaged.dump["files"]["/levelData.dat"]["members"]["currentLevel"], 6) << c.name;

    const auto next = RunGame(work.Path(), player.Path(), "frames 3\n", options);
    ASSERT_TRUE(next.dump.is_object()) << c.name << ": " << next.errors;
    EXPECT_EQ(next.dump["LevelManager"]["currentLevel"], 6) << c.name;
    EXPECT_EQ(next.dump["log"], json::array()) << c.name;
  }
}

// What cannot be read, or comes from a newer version of the game, is not replaced; the save
// files beside it vouch for themselves and keep the run's progress. (A preference file that
// could not be read was once reported as damaged and its previous generation, written before the
// "Levels" marker, sent a player on level 12 back to level 1.)
TEST(DamagedStoreEndToEnd, APreferenceFileUnreadableOrFromANewerVersionIsLeftAsItIsAndCostsNoProgress) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  };
  const Case cases[] = {
      {"a directory in its place",
       [](const auto& f) { std::filesystem::remove(f), std::filesystem::create_directory(f); }, "is unreadable"},
      {"from a newer version", [](const auto& f) { std::ofstream(f) << "updraft-preferences 2\nLevels 20\n"; },
       "comes from a newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work, player;
    const std::filesystem::path data = CourseWithoutHazards(work.Path());
    const std::vector<std::string> options = {"--data", data.string(), "--screen", "Game"};
    PlayerOnLevelFive(player.Path());
    const std::filesystem::path prefs = player.Path() / "prefs.dat";
    const std::string olderGeneration = engine::PreferenceStore::Serialize({{"Distance", 300}});
    std::ofstream(player.Path() / "prefs.dat.prev") << olderGeneration;
    c.make(prefs);
    const std::string prefsBefore = std::filesystem::is_directory(prefs) ? "" : testing_support::ReadFile(prefs);

    for (int level : {5, 6}) {
      const auto run = RunGame(work.Path(), player.Path(), testing_support::kPlayARun, options);
      ASSERT_EQ(run.status, 0) << run.errors;
      ASSERT_TRUE(run.dump.is_object()) << run.errors;
      EXPECT_EQ(run.dump["LevelManager"]["isLevelComplete"], true);
      EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], level + 1) << "level " << level << " played";
      EXPECT_EQ(run.dump["files"]["/levelData.dat"]["members"]["currentLevel"], level + 1);
      EXPECT_NE(run.errors.find("preference file '" + prefs.string() + "' " + c.said), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
    }
    if (prefsBefore.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(prefs));
    } else {
      EXPECT_EQ(testing_support::ReadFile(prefs), prefsBefore);
    }
    EXPECT_EQ(testing_support::ReadFile(player.Path() / "prefs.dat.prev"), olderGeneration);
    EXPECT_TRUE(std::filesystem::exists(player.Path() / "coinAccounts.dat")) << "the gold is kept too";
  }
}

// The way the level file was lost in play: six runs of the pilot from a fresh directory reach
// level 7, the preference file then comes to harm, and the next two runs must go on from level 7.
// (They once wrote level 2, then 3, and left 2 as the previous generation: level 7 was gone.)
TEST(DamagedStoreEndToEnd, SixRunsThenAHarmedPreferenceFileTheLevelGoesOnFromSeven) {
  TempDir work, fresh;
  const std::filesystem::path data = CourseWithoutHazards(work.Path());
  const std::vector<std::string> options = {"--autoplay", "--data", data.string(), "--screen", "Game"};
  for (int run = 1; run <= 6; ++run) {
    const auto played = RunGame(work.Path(), fresh.Path(), "", options);
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_EQ(played.dump["LevelManager"]["currentLevel"], run + 1) << "the pilot completes every level of this course";
  }
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> harm;
  };
  const Case cases[] = {
      {"cut to 30 bytes", [](const auto& f) { std::filesystem::resize_file(f, 30); }},
      {"a directory in its place", [](const auto& f) { std::filesystem::remove(f), std::filesystem::create_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir player;
    std::filesystem::copy(fresh.Path(), player.Path(), std::filesystem::copy_options::recursive);
    c.harm(player.Path() / "prefs.dat");
    for (int level : {7, 8}) {
      const auto run = RunGame(work.Path(), player.Path(), "", options);
      ASSERT_EQ(run.status, 0) << run.errors;
      ASSERT_TRUE(run.dump.is_object()) << run.errors;
      EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], level + 1) << "level " << level << " played";
      EXPECT_EQ(run.dump["files"]["/levelData.dat"]["members"]["currentLevel"], level + 1);
    }
    auto directory = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(directory) << directory.Error();
    const auto previous = game::Decode<game::LevelData>(*directory->ReadPreviousBytes(game::LevelDataFileName));
    ASSERT_TRUE(previous) << previous.Error();
    EXPECT_EQ(previous->currentLevel, 8);
  }
}

// A save file from a newer version of the game was once taken for damage and overwritten by the
// next save, with no copy kept. The run reads around it (the previous generation stands in) and
// leaves it as it is, with one line naming it.
TEST(DamagedStoreEndToEnd, SaveFilesFromANewerVersionAreNeverOverwritten) {
  TempDir work, player;
  const std::filesystem::path data = CourseWithoutHazards(work.Path());
  PlayerOnLevelFive(player.Path());
  std::vector<std::uint8_t> level = game::Encode(game::LevelData{9, 0, 900});
  level[9] = 2;  // format version 2.0
  const engine::NrbfOutClass gold{"GoldAmount", {{"goldCount", std::string("a lot")}, {"currentGold", 0}}};
  const std::vector<std::uint8_t> goldBytes = engine::NrbfWriter(std::string(game::SaveLibraryName)).Write(gold);
  const std::map<std::string, std::string> newer = {
      {"levelData.dat", std::string(level.begin(), level.end())},
      {"coinAccounts.dat", std::string(goldBytes.begin(), goldBytes.end())},
  };
  for (const auto& [name, bytes] : newer) std::ofstream(player.Path() / name, std::ios::binary) << bytes;

  for (int run = 0; run < 2; ++run) {
    const auto played =
        RunGame(work.Path(), player.Path(), testing_support::kPlayARun, {"--data", data.string(), "--screen", "Game"});
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_TRUE(played.dump.is_object()) << played.errors;
    EXPECT_EQ(played.dump["LevelManager"]["isLevelComplete"], true);
    EXPECT_EQ(played.dump["LevelManager"]["currentLevel"], 6) << "level 5, from the previous generation, played";
    for (const auto& [name, bytes] : newer) {
      const std::string said = "save file '" + (player.Path() / name).string() + "' comes from a newer version";
      const std::size_t at = played.errors.find(said);
      EXPECT_NE(at, std::string::npos) << played.errors;
      EXPECT_EQ(played.errors.find(said, at + 1), std::string::npos) << "one line: " << played.errors;
      EXPECT_EQ(testing_support::ReadFile(player.Path() / name), bytes) << name;
    }
  }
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
