/*
 * Checks how a PreferenceStore loads, saves and recovers, mostly by opening a second store on the
 * same path and comparing it with the first. A save keeps the intact file as prefs.dat.prev and
 * writes a new one, and a load falls back to that previous generation when the main file is
 * damaged, missing or not a regular file. The load state decides what may happen next: a damaged
 * file is replaced by the next change, while an unreadable one with no previous generation is left
 * alone. Tests that count error lines rely on the log being cleared first, because it is shared.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/NamedPipe.h"
#include "engine/storage/Storage.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using engine::PreferenceStore;
using testing_support::TempDir;

// The directory is new for each test, so no generation is left over from another one.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearErrorLines(); }
  void TearDown() override { Log::ClearErrorLines(); }

  std::filesystem::path File() const { return dir / "prefs.dat"; }
  std::filesystem::path Previous() const { return dir / "prefs.dat.prev"; }

  testing_support::QuietLog quiet_;
  TempDir dir;
};

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  PreferenceStore store(File());
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(store.HasKey("Levels"));
  EXPECT_EQ(store.GetInt("Distance"), 0);
  // The fallback passed in is returned without being stored; the store stays empty and no file
  // appears.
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
  // The first store is still open here, so the values the second one reads were written by SetInt
  // itself and not by a destructor.
  EXPECT_EQ(PreferenceStore(File()).All(), store.All());
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), std::numeric_limits<std::int32_t>::min());

  store.SetInt("Distance", 120);
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), 120);

  store.DeleteKey("Levels");
  PreferenceStore afterDelete(File());
  EXPECT_FALSE(afterDelete.HasKey("Levels"));
  EXPECT_EQ(afterDelete.GetInt("Distance"), 120);
  EXPECT_TRUE(afterDelete.HasKey("HasRated"));

  // Deleting a key that is not there is harmless: Distance and HasRated remain, which makes the
  // two entries.
  store.DeleteKey("NeverSet");
  EXPECT_EQ(PreferenceStore(File()).All().size(), 2u);

  store.DeleteAll();
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(PreferenceStore(File()).All().empty());
  EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(PreferenceStoreTest, AnyKeyTextRoundTrips) {
  // These keys would break a plain line format: one looks like the end line, one like the header,
  // and others hold the separator, a line break or the escape sign. The length 8 is given for the
  // key with a zero byte, since the literal would otherwise end at that byte.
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
  // The values start at 1, so the fallback -1 shows a lost key clearly, and the count shows two
  // keys that were merged or swapped.
  for (const std::string& key : keys) EXPECT_EQ(loaded.GetInt(key, -1), value++) << key;
}

TEST_F(PreferenceStoreTest, DamagedFileGivesAnEmptyStoreAndOneErrorNamingIt) {
  const std::string intact = PreferenceStore::Serialize({{"Levels", 20}, {"Distance", 35}});
  std::string badCrc = intact;
  // Flips a character of the checksum near the end of the text. Choosing between 0 and 1 makes
  // sure the character really changes, whatever the checksum was.
  badCrc[badCrc.size() - 2] = badCrc[badCrc.size() - 2] == '0' ? '1' : '0';
  std::string changedValue = intact;
  // 36 has the same length and form as 35, so the line still parses and the entry count still
  // holds; the checksum alone can tell.
  changedValue.replace(changedValue.find("35"), 2, "36");

  // The error field is a fragment that LoadError must contain, not the whole message.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // The cases go from no header at all to a well-formed file that contradicts itself. For example
  // 2147483648 is one more than a 32-bit signed integer holds, G1 is not a hexadecimal escape, and
  // the file that claims 3 entries has none.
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
    // Nothing is saved in this test, so there is no previous generation to fall back to and the
    // store must come up empty.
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
  // The garbage is not merged or kept: after this change the file holds this single entry.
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
  // A file cannot be renamed onto a directory, and the entry inside keeps the directory from being
  // removed as an empty one would be, so the next save has to fail.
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
  // The file with Levels was deleted above, so this value can only have come from the store's
  // memory.
  EXPECT_EQ(reloaded.GetInt("Levels"), 20);
}

}  // namespace

namespace {

using State = PreferenceStore::LoadState;

// Two stores one after the other, as two launches would make them.
void SaveTwoGenerations(const std::filesystem::path& file) {
  // Each SetInt writes a generation. After the first the file holds Levels 20; after the second it
  // holds Levels 20 and Distance 35, and the previous generation holds Levels 20 alone. Tests tell
  // the two apart by whether Distance is there.
  PreferenceStore first(file);
  first.SetInt("Levels", 20);
  first.SetInt("Distance", 35);
}

TEST_F(PreferenceStoreTest, EachWriteKeepsThePreviousGeneration) {
  SaveTwoGenerations(File());
  // The previous generation has the same format as the main file, so it can be opened as a store
  // of its own.
  PreferenceStore previous(Previous());
  EXPECT_EQ(previous.State(), State::Loaded);
  EXPECT_EQ(previous.All(), (std::map<std::string, std::int32_t, std::less<>>{{"Levels", 20}}));
}

// The case the level file was lost to: a damaged preference file lost the "Levels" marker, so the
// next run started at level 1 and overwrote the level file.
TEST_F(PreferenceStoreTest, ADamagedOrMissingFileFallsBackToThePreviousGeneration) {
  const std::string intact = PreferenceStore::Serialize({{"Levels", 20}, {"Distance", 35}});
  // The damage function is given the path of a good file and spoils or replaces it; said is a
  // fragment the one error line must contain.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* said;
  };
  // The cut at 30 characters leaves the header line, 22 characters with its line break, and the
  // first 8 characters of an entry. The pipe and the directory take the file's place, so the file
  // is removed first.
  const Case cases[] = {
      {"cut short", [&](const auto& f) { TempDir::WriteText(f, intact.substr(0, 30)); }, "truncated"},
      {"emptied", [](const auto& f) { TempDir::WriteText(f, ""); }, "not a preference file"},
      {"random bytes", [](const auto& f) { TempDir::WriteText(f, std::string("\x13\x99\x00garbage", 10)); }, "not a preference file"},
      {"a named pipe", [](const auto& f) { std::filesystem::remove(f), testing_support::MakeNamedPipe(f); }, "regular file"},
      {"a directory", [](const auto& f) { std::filesystem::remove(f), std::filesystem::create_directory(f); }, "directory"},
      {"missing", [](const auto& f) { std::filesystem::remove(f); }, "missing"},
  };
  for (const Case& c : cases) {
    // The case before may have left a directory or a pipe at this path, which SaveTwoGenerations
    // could not build on. The log is cleared before saving, so an error while saving would also
    // break the count of one line below.
    std::filesystem::remove_all(File());
    std::filesystem::remove(Previous());
    Log::ClearErrorLines();
    SaveTwoGenerations(File());
    c.damage(File());

    // The optional lets the store be built inside the callback and still be used after it.
    std::optional<PreferenceStore> store;
    // Opening a named pipe for reading normally blocks until something opens it for writing, so a
    // store that simply opened the path would hang here.
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(File(), [&] { store.emplace(File()); })) << c.name;
    ASSERT_TRUE(store) << c.name;
    EXPECT_EQ(store->State(), State::LoadedPrevious) << c.name;
    EXPECT_TRUE(store->Trusted()) << c.name;
    EXPECT_TRUE(store->HasKey("Levels")) << c.name;
    ASSERT_EQ(Log::ErrorLines().size(), 1u) << c.name;
    const std::string& line = Log::ErrorLines()[0];
    // The closing quote matters: the path of the previous generation begins with the same text, so
    // without the quote that path alone would satisfy the search.
    EXPECT_NE(line.find(File().string() + "'"), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(Previous().string()), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(c.said), std::string::npos) << c.name << ": " << line;
  }
}

TEST_F(PreferenceStoreTest, AWriteAfterAFallbackKeepsTheGoodPreviousGeneration) {
  SaveTwoGenerations(File());
  TempDir::WriteText(File(), "garbage");
  {
    PreferenceStore store(File());
    ASSERT_EQ(store.State(), State::LoadedPrevious);
    // This save must not move the garbage into prefs.dat.prev, because that would destroy the one
    // good generation left.
    store.SetInt("DeathCount", 1);
  }
  PreferenceStore previous(Previous());
  EXPECT_EQ(previous.All().size(), 1u) << "the damaged file did not become the previous generation";
  PreferenceStore current(File());
  EXPECT_EQ(current.State(), State::Loaded);
  EXPECT_EQ(current.GetInt("DeathCount"), 1);
  // Levels came from the previous generation and is written out again together with DeathCount.
  // Distance was in the damaged file alone and is gone.
  EXPECT_EQ(current.GetInt("Levels"), 20);
}

// The file can be damaged while the store is open (a disk fault, another program): what damaged
// it must not replace the good previous generation at the next change.
TEST_F(PreferenceStoreTest, AFileDamagedWhileTheStoreIsOpenNeverBecomesThePreviousGeneration) {
  SaveTwoGenerations(File());
  PreferenceStore store(File());
  ASSERT_EQ(store.State(), State::Loaded);
  TempDir::WriteText(File(), "garbage");
  // The store loaded well, so its state gives no hint of the damage; the file has to be checked
  // again when it is about to become the previous generation.
  store.SetInt("DeathCount", 1);
  PreferenceStore previous(Previous());
  EXPECT_EQ(previous.State(), State::Loaded);
  EXPECT_EQ(previous.All().size(), 1u);
  EXPECT_EQ(previous.GetInt("Levels"), 20);
  EXPECT_EQ(PreferenceStore(File()).GetInt("DeathCount"), 1);
  // Now the file on disk is the intact one from the change before, so it moves to the previous
  // generation with DeathCount 1 while the new file gets 2.
  store.SetInt("DeathCount", 2);
  EXPECT_EQ(PreferenceStore(Previous()).GetInt("DeathCount"), 1) << "an intact file is kept as before";
}

// Setting a value the store already holds writes nothing, unless the file is no longer the one
// the store wrote: then the store puts what it holds back on disk, so that the next start does
// not lose a marker the running game still has.
TEST_F(PreferenceStoreTest, AnUnchangedValueRestoresAFileRemovedOrDamagedWhileTheStoreIsOpen) {
  // The last change removes both generations, so nothing on disk can help and the store must write
  // from memory.
  const std::function<void()> changes[] = {
      [&] { std::filesystem::remove(File()); },
      [&] { TempDir::WriteText(File(), "garbage"); },
      [&] { std::filesystem::remove(File()), std::filesystem::remove(Previous()); },
  };
  for (const auto& change : changes) {
    // Removing a path that does not exist is not an error, so the first pass, which starts with an
    // empty directory, can run the same lines.
    std::filesystem::remove(File());
    std::filesystem::remove(Previous());
    SaveTwoGenerations(File());
    PreferenceStore store(File());
    // The write time stands in for a count of writes: it must stay the same while the file is
    // still the store's own.
    const auto before = std::filesystem::last_write_time(File());
    store.SetInt("Levels", 20);
    EXPECT_EQ(std::filesystem::last_write_time(File()), before) << "nothing to write";
    change();
    store.SetInt("Levels", 20);
    PreferenceStore next(File());
    // Loaded, and not LoadedPrevious, means the main file itself is back, with both Levels and
    // Distance in it.
    EXPECT_EQ(next.State(), State::Loaded);
    EXPECT_EQ(next.All(), store.All());
  }
}

TEST_F(PreferenceStoreTest, WithNoUsableGenerationTheStoreIsNotTrusted) {
  TempDir::WriteText(File(), "garbage");
  TempDir::WriteText(Previous(), "garbage too");
  PreferenceStore damaged(File());
  EXPECT_EQ(damaged.State(), State::Damaged);
  EXPECT_FALSE(damaged.Trusted());
  // Both files are bad, but they are reported in a single line that mentions the previous
  // generation at its end.
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("and so is its previous generation"), std::string::npos) << Log::ErrorLines()[0];
  damaged.SetInt("Levels", 20);
  EXPECT_EQ(PreferenceStore(File()).GetInt("Levels"), 20) << "a damaged file is replaced by the next change";
}

// What cannot be read is not replaced: its content may be whole, out of reach for now.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  // The fixture clears the log but not the Storage state, so this test resets it at both ends;
  // otherwise the problem it causes would show up in later tests.
  engine::Storage::Reset();
  // A directory at the path also appears in the fallback test, but there a good previous
  // generation exists. Here there is none, so the state is Unreadable and not LoadedPrevious.
  std::filesystem::create_directory(File());
  PreferenceStore store(File());
  EXPECT_EQ(store.State(), State::Unreadable);
  EXPECT_FALSE(store.Trusted());
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("unreadable"), std::string::npos) << Log::ErrorLines()[0];

  store.SetInt("Levels", 20);
  EXPECT_EQ(store.GetInt("Levels"), 20) << "kept in memory for this run";
  EXPECT_FALSE(store.WriteError().empty());
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  // The directory was not moved aside to become the previous generation either.
  EXPECT_FALSE(std::filesystem::exists(Previous()));
  EXPECT_FALSE(engine::Storage::ProgressKept());
  EXPECT_NE(engine::Storage::Problem().find("prefs.dat"), std::string::npos) << engine::Storage::Problem();
  engine::Storage::Reset();
}

TEST_F(PreferenceStoreTest, DeleteAllLeavesNoGenerationToComeBack) {
  SaveTwoGenerations(File());
  {
    PreferenceStore store(File());
    // DeleteAll has to remove the previous generation as well, or the deleted values would return
    // through the fallback as soon as the main file is missing.
    store.DeleteAll();
  }
  EXPECT_FALSE(std::filesystem::exists(Previous()));
  std::filesystem::remove(File());
  // Absent shows that neither generation was found; with a previous one left over the state would
  // be LoadedPrevious.
  EXPECT_EQ(PreferenceStore(File()).State(), State::Absent);
}

}  // namespace
