#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using engine::PreferenceStore;
using testing_support::TempDir;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearErrorLines(); }
  void TearDown() override { Log::ClearErrorLines(); }

  testing_support::QuietLog quiet_;

  std::filesystem::path File() const { return dir / "prefs.dat"; }

  TempDir dir;
};

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  PreferenceStore store(File());
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(store.HasKey("Levels"));
  EXPECT_EQ(store.GetInt("Distance"), 0);
  EXPECT_EQ(store.GetInt("Distance", -7), -7);
  EXPECT_TRUE(store.LoadError().empty());
  EXPECT_TRUE(Log::ErrorLines().empty());
  EXPECT_FALSE(std::filesystem::exists(File())) << "reading alone creates no file";
}

TEST_F(PreferenceStoreTest, EveryChangeIsOnDiskAtOnce) {
  PreferenceStore store(File());
  store.SetInt("Levels", 20);
  store.SetInt("Distance", std::numeric_limits<std::int32_t>::min());
  store.SetInt("HasRated", std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PreferenceStore(File()).All(), store.All());
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), std::numeric_limits<std::int32_t>::min());

  store.SetInt("Distance", 120);
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), 120);

  store.DeleteKey("Levels");
  PreferenceStore afterDelete(File());
  EXPECT_FALSE(afterDelete.HasKey("Levels"));
  EXPECT_EQ(afterDelete.GetInt("Distance"), 120);
  EXPECT_TRUE(afterDelete.HasKey("HasRated"));

  store.DeleteKey("NeverSet");
  EXPECT_EQ(PreferenceStore(File()).All().size(), 2u);

  store.DeleteAll();
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(PreferenceStore(File()).All().empty());
  EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(PreferenceStoreTest, AnyKeyTextRoundTrips) {
  const std::string keys[] = {"", "end", "#end 0 00000000", "with space", "a=b", "line\nbreak",
                              "100%", "Zürich", std::string("nul\0byte", 8), "updraft-preferences 1"};
  {
    PreferenceStore store(File());
    std::int32_t value = 1;
    for (const std::string& key : keys) store.SetInt(key, value++);
  }
  PreferenceStore loaded(File());
  EXPECT_TRUE(loaded.LoadError().empty()) << loaded.LoadError();
  std::int32_t value = 1;
  for (const std::string& key : keys) EXPECT_EQ(loaded.GetInt(key, -1), value++) << key;
}

TEST_F(PreferenceStoreTest, DamagedFileGivesAnEmptyStoreAndOneErrorNamingIt) {
  const std::string intact = PreferenceStore::Serialize({{"Levels", 20}, {"Distance", 35}});
  std::string badCrc = intact;
  badCrc[badCrc.size() - 2] = badCrc[badCrc.size() - 2] == '0' ? '1' : '0';
  std::string changedValue = intact;
  changedValue.replace(changedValue.find("35"), 2, "36");

  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "not a preference file"},
      {"foreign", std::string("\x00\x01\x02 binary", 10), "not a preference file"},
      {"newer version", "updraft-preferences 2\n#end 0 00000000\n", "version"},
      {"cut before the end line", intact.substr(0, intact.find("#end")), "truncated"},
      {"cut inside the end line", intact.substr(0, intact.size() - 3), "truncated"},
      {"value changed", changedValue, "checksum"},
      {"checksum changed", badCrc, "checksum"},
      {"trailing data", intact + "x", "after the end line"},
      {"count lies", "updraft-preferences 1\n#end 3 00000000\n", "counts 3"},
      {"value out of range", "updraft-preferences 1\nLevels 2147483648\n#end 1 00000000\n", "malformed"},
      {"bad escape", "updraft-preferences 1\nLe%G1 2\n#end 1 00000000\n", "malformed"},
      {"raw space in key", "updraft-preferences 1\nLe vels x\n#end 1 00000000\n", "malformed"},
      {"duplicate", "updraft-preferences 1\nA 1\nA 2\n#end 2 00000000\n", "twice"},
  };
  for (const Case& c : cases) {
    Log::ClearErrorLines();
    TempDir::WriteText(File(), c.text);
    PreferenceStore store(File());
    EXPECT_TRUE(store.All().empty()) << c.name;
    EXPECT_NE(store.LoadError().find(c.error), std::string::npos) << c.name << ": " << store.LoadError();
    ASSERT_EQ(Log::ErrorLines().size(), 1u) << c.name;
    EXPECT_NE(Log::ErrorLines()[0].find(File().string()), std::string::npos) << Log::ErrorLines()[0];
  }
}

TEST_F(PreferenceStoreTest, TheNextChangeReplacesADamagedFile) {
  TempDir::WriteText(File(), "garbage");
  PreferenceStore store(File());
  store.SetInt("SkinsManager", 20);
  PreferenceStore reloaded(File());
  EXPECT_TRUE(reloaded.LoadError().empty());
  EXPECT_EQ(reloaded.All().size(), 1u);
  EXPECT_EQ(reloaded.GetInt("SkinsManager"), 20);
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedAndTheValueKeptThenRetried) {
  PreferenceStore store(File());
  store.SetInt("Levels", 20);
  std::filesystem::remove(File());
  std::filesystem::create_directory(File());
  std::filesystem::create_directory(File() / "blocker");

  store.SetInt("Distance", 77);
  EXPECT_EQ(store.GetInt("Distance"), 77);
  EXPECT_FALSE(store.WriteError().empty());
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("prefs.dat"), std::string::npos) << Log::ErrorLines()[0];

  std::filesystem::remove_all(File());
  store.SetInt("Distance", 77);  // unchanged, but the earlier write is still owed
  EXPECT_TRUE(store.WriteError().empty());
  PreferenceStore reloaded(File());
  EXPECT_EQ(reloaded.GetInt("Distance"), 77);
  EXPECT_EQ(reloaded.GetInt("Levels"), 20);
}

}  // namespace
