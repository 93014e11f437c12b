#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"
#include "engine/storage/UnreadableFile.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/save/PrefKeys.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::PreferenceStore;
using game::LevelData;
using game::PrefKeys::Levels;
using game::PrefKeys::SkinsManager;
using testing_support::TempDir;

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  TempDir::WriteText(file, std::string(bytes.begin(), bytes.end()));
}

// A player on level 7 whose preference file then came to harm. The level file and the glider
// file are read whenever they hold their records and the preference file could not be used: a
// damaged or unreadable preference file once started the run on level 1, and its saves then
// replaced the level file. Only a preference file that loaded intact, or none at all, says that
// the level was never stored.
TEST(MarkersFromFilesTest, TheLevelFileIsReadWhateverHappenedToThePreferenceFile) {
  testing_support::QuietLog quiet;
  progress_testing::RegisterAll();
  const std::string withMarkers = PreferenceStore::Serialize({{"Distance", 100}, {"Levels", 20}, {"SkinsManager", 20}});
  const std::string beforeTheMarkers = PreferenceStore::Serialize({{"Distance", 100}});
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> prefs;
    int readError;  // injected on prefs.dat while the run starts; 0 for none
    bool levelFileIntact;
    std::int32_t level;  // the level the run plays
    bool gliderMarker;   // the glider file is read too
  };
  const auto cut = [&](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", withMarkers.substr(0, 30)); };
  const auto older = [&](const TempDir& d) { TempDir::WriteText(d / "prefs.dat.prev", beforeTheMarkers); };
  const auto intact = [&](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", withMarkers); };
  const Case cases[] = {
      {"cut short, previous generation from before the markers", [&](const TempDir& d) { cut(d), older(d); }, 0, true, 7, true},
      {"cut short, no previous generation", cut, 0, true, 7, true},
      {"a directory in its place, previous generation from before the markers",
       [&](const TempDir& d) { std::filesystem::create_directory(d / "prefs.dat"), older(d); }, 0, true, 7, true},
      {"a read error, previous generation from before the markers", [&](const TempDir& d) { intact(d), older(d); }, EIO,
       true, 7, true},
      {"from a newer version", [](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", "updraft-preferences 3\n"); }, 0,
       true, 7, true},
      {"cut short, the level file damaged too", cut, 0, false, 1, true},
      {"missing: a first launch", [](const TempDir&) {}, 0, true, 1, false},
      {"intact, without the markers", [&](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", beforeTheMarkers); }, 0,
       true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir player;
    if (c.levelFileIntact) {
      WriteBytes(player / "levelData.dat", game::Encode(LevelData{7, 0, 600}));
    } else {
      TempDir::WriteText(player / "levelData.dat", "junk");
    }
    WriteBytes(player / "skinsManager.dat", game::Encode(game::Skins{0, {{game::ShipType::UFO, true, true}}}));
    c.prefs(player);
    const bool recovers = c.level == 7;

    auto directory = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(directory) << directory.Error();
    std::optional<engine::Engine> engine;
    {
      std::optional<testing_support::UnreadableFile> disk;
      if (c.readError != 0) disk.emplace(player / "prefs.dat", c.readError);
      engine.emplace(engine::DataLibrary{}, std::move(*directory));
    }
    auto* level = engine->GetWorld().CreateObject("Level")->AddComponent<game::LevelManager>();
    EXPECT_EQ(level->currentLevel, c.level);
    EXPECT_EQ(engine->Prefs().HasKey(Levels), recovers);
    EXPECT_EQ(engine->Prefs().HasKey(SkinsManager), c.gliderMarker);

    if (!recovers) continue;
    EXPECT_TRUE(engine->Data().HeldBecause().empty()) << "the run's progress is kept: " << engine->Data().HeldBecause();
    level->currentLevel += 1;
    level->Save();
    const auto stored = game::LoadSaveFile<LevelData>(engine->Data());
    ASSERT_TRUE(stored.record) << stored.error;
    EXPECT_EQ(stored.record->currentLevel, 8);
  }
  engine::Log::ClearErrorLines();
  engine::Storage::Reset();
}

}  // namespace
