#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/NrbfWriter.h"
#include "engine/storage/Storage.h"
#include "game/save/SaveFiles.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using engine::Log;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

Bytes Stream(const engine::NrbfOutClass& root) { return engine::NrbfWriter(std::string(SaveLibraryName)).Write(root); }

void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// A level record as this build writes it, with its stream header's id and format version changed.
Bytes LevelWithHeader(std::int32_t headerId, std::int32_t major, std::int32_t minor) {
  Bytes bytes = Encode(LevelData{9, 0, 900});
  PutInt32(bytes, 5, headerId);
  PutInt32(bytes, 9, major);
  PutInt32(bytes, 13, minor);
  return bytes;
}

// A level record whose level is written as text: a layout this build does not know.
Bytes LevelAsText() {
  return Stream({"LevelData", {{"currentLevel", std::string("nine")}, {"levelExpLength", 0}, {"totalDistance", 900}}});
}

// What a newer version wrote and what damage made look alike to a reader that refuses both; only
// the first is kept from being overwritten.
TEST(NewerVersionSaveFilesTest, ANewerFormatOrLayoutIsToldApartFromDamage) {
  const Bytes level = Encode(LevelData{9, 0, 900});
  struct Case {
    const char* name;
    Bytes bytes;
    bool newer;
    bool asSkins = false;  // read as the glider record instead of the level record
  };
  const Case cases[] = {
      {"format version 2.0", LevelWithHeader(-1, 2, 0), true},
      {"format version 1.1", LevelWithHeader(-1, 1, 1), true},
      {"a level written as text", LevelAsText(), true},
      {"a glider list written as a number", Stream({"Skins", {{"currentSkin", 1}, {"gliderShips", 3}}}), true, true},
      {"a glider item of a class this build does not know",
       Stream({"Skins", {{"currentSkin", 0}, {"gliderShips", engine::NrbfOutList{"GliderItem2", {{"GliderItem2", {{"shipType", 1}}}}}}}}),
       true, true},
      {"format version 0.9", LevelWithHeader(-1, 0, 9), false},
      {"a version out of all reach", LevelWithHeader(-1, 100000, 0), false},
      {"a header id no writer writes", LevelWithHeader(7, 2, 0), false},
      {"cut short", Bytes(level.begin(), level.end() - 5), false},
      {"random bytes", Bytes{0x13, 0x99, 0x42, 0x00, 0x17, 0xff}, false},
      {"empty", Bytes{}, false},
      {"another record", Encode(GoldAmount{1, 2, 3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asSkins) {
      ASSERT_FALSE(Decode<Skins>(c.bytes).Ok()) << "only refused files are judged";
      EXPECT_EQ(FromNewerVersion<Skins>(c.bytes), c.newer);
    } else {
      ASSERT_FALSE(Decode<LevelData>(c.bytes).Ok()) << "only refused files are judged";
      EXPECT_EQ(FromNewerVersion<LevelData>(c.bytes), c.newer);
    }
  }
}

// A file from a newer version was once read as damaged: the run fell back to the previous
// generation and its next save overwrote the newer file, keeping no copy. Now the run still reads
// what it can, but no save of this run replaces either generation; one line says why.
TEST(NewerVersionSaveFilesTest, AFileFromANewerVersionIsReadAroundAndNeverReplaced) {
  testing_support::QuietLog quiet;
  struct Case {
    const char* name;
    Bytes newer;
    bool withPrevious;
  };
  const Case cases[] = {
      {"a later format version, previous generation intact", LevelWithHeader(-1, 2, 0), true},
      {"an unknown layout, previous generation intact", LevelAsText(), true},
      {"a later format version, no previous generation", LevelWithHeader(-1, 2, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const auto file = temp / "levelData.dat";
    const auto previous = temp / "levelData.dat.prev";
    const Bytes older = Encode(LevelData{4, 0, 400});
    if (c.withPrevious) TempDir::WriteText(previous, std::string(older.begin(), older.end()));
    TempDir::WriteText(file, std::string(c.newer.begin(), c.newer.end()));
    Log::ClearErrorLines();
    engine::Storage::Reset();
    const std::string previousBefore = TempDir::ReadText(previous);

    const auto dir = std::move(engine::DataDirectory::Open(temp.Path())).Value();
    const auto load = LoadSaveFile<LevelData>(dir);
    EXPECT_TRUE(load.fromNewerVersion);
    EXPECT_EQ(load.fromPrevious, c.withPrevious);
    EXPECT_EQ(load.record ? load.record->currentLevel : 0, c.withPrevious ? 4 : 0);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    const std::string line = Log::ErrorLines()[0];
    EXPECT_NE(line.find("'" + file.string() + "' comes from a newer version"), std::string::npos) << line;
    EXPECT_NE(line.find("leaves the file as it is"), std::string::npos) << line;
    EXPECT_EQ(line.find("'" + previous.string() + "'") != std::string::npos, c.withPrevious) << line;
    if (!c.withPrevious) {
      EXPECT_EQ(DescribeSaveFiles(dir)["/levelData.dat"]["fromNewerVersion"], true);
    }

    EXPECT_FALSE(WriteSaveFile(dir, LevelData{5, 0, 500}));
    EXPECT_FALSE(WriteSaveFile(dir, LevelData{6, 0, 600}));
    EXPECT_EQ(TempDir::ReadText(file), std::string(c.newer.begin(), c.newer.end()));
    EXPECT_EQ(TempDir::ReadText(previous), previousBefore);
    EXPECT_EQ(std::filesystem::exists(previous), c.withPrevious);
    EXPECT_EQ(Log::ErrorLines().size(), 1u) << "the held saves add no line: " << Log::ErrorLines().back();
    EXPECT_FALSE(engine::Storage::ProgressKept());
    EXPECT_TRUE(WriteSaveFile(dir, GoldAmount{1, 2, 3})) << "only that record is held";
  }
  Log::ClearErrorLines();
  engine::Storage::Reset();
}

}  // namespace
