/*
 * Checks that a preference store keeps integer values safe across runs, by writing through one
 * store, changing or breaking its files, and opening a new store on the same path to see what
 * comes back. Two files carry the state: prefs.dat, the current generation, and prefs.dat.prev,
 * the one before it. Loading reads the current file first and turns to the previous one when that
 * fails; the resulting state decides whether values count as trusted and whether later changes may
 * reach the disk. Log and Storage keep state outside the store, so tests that count error lines or
 * query storage problems clear that state first.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/NamedPipe.h"
#include "engine/storage/UnreadableFile.h"
#include "engine/storage/Storage.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using engine::PreferenceStore;
using testing_support::TempDir;

// Each test gets its own fixture object and so its own directory, which means a test starts with
// neither generation on disk unless it makes them.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Several tests expect exactly zero or one error line, so a line left by an earlier test in the
  // same process would break the count.
  void SetUp() override { Log::ClearErrorLines(); }
  void TearDown() override { Log::ClearErrorLines(); }

  std::filesystem::path File() const { return dir / "prefs.dat"; }
  // This path begins with the whole text of File(), so searching a message for the current file's
  // path alone also matches a message that names just this one.
  std::filesystem::path Previous() const { return dir / "prefs.dat.prev"; }

  testing_support::QuietLog quiet_;
  TempDir dir;
};

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  // No previous generation exists here either. With one present, a missing current file is an
  // error and a fallback, not a quiet empty store.
  PreferenceStore store(File());
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(store.HasKey("Levels"));
  EXPECT_EQ(store.GetInt("Distance"), 0);
  // An absent key gives the caller's default, or 0 when none is passed, so a stored 0 can be told
  // from a missing key by HasKey or by a default such as -7.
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
  // The temporary store reads the file while `store` is still open and no flush or close was asked
  // for, so equality here means SetInt itself had already written.
  EXPECT_EQ(PreferenceStore(File()).All(), store.All());
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), std::numeric_limits<std::int32_t>::min());

  store.SetInt("Distance", 120);
  EXPECT_EQ(PreferenceStore(File()).GetInt("Distance"), 120);

  store.DeleteKey("Levels");
  PreferenceStore afterDelete(File());
  EXPECT_FALSE(afterDelete.HasKey("Levels"));
  EXPECT_EQ(afterDelete.GetInt("Distance"), 120);
  EXPECT_TRUE(afterDelete.HasKey("HasRated"));

  // Deleting an absent key must leave the rest alone: Distance and HasRated remain, hence the 2
  // below.
  store.DeleteKey("NeverSet");
  EXPECT_EQ(PreferenceStore(File()).All().size(), 2u);

  store.DeleteAll();
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(PreferenceStore(File()).All().empty());
  EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(PreferenceStoreTest, AnyKeyTextRoundTrips) {
  // Keys picked to collide with the file's own syntax: the empty key, one shaped like the end
  // line, one like the header, a space and a line break that would split an entry, and the percent
  // sign that starts an escape. The NUL key needs its length of 8 spelled out, since the literal
  // would otherwise stop after "nul".
  const std::string keys[] = {"", "end", "#end 0 00000000", "with space", "a=b", "line\nbreak",
                              "100%", "Zürich", std::string("nul\0byte", 8), "updraft-preferences 1"};
  {
    PreferenceStore store(File());
    std::int32_t value = 1;
    // The ten keys get the values 1 to 10, so two keys that were folded into one by a poor escape
    // would show as a wrong number.
    for (const std::string& key : keys) store.SetInt(key, value++);
  }
  PreferenceStore loaded(File());
  EXPECT_TRUE(loaded.LoadError().empty()) << loaded.LoadError();
  std::int32_t value = 1;
  // The default of -1 is not among the stored values, so a lost key cannot pass for a found one.
  for (const std::string& key : keys) EXPECT_EQ(loaded.GetInt(key, -1), value++) << key;
}

TEST_F(PreferenceStoreTest, DamagedFileGivesAnEmptyStoreAndOneErrorNamingIt) {
  const std::string intact = PreferenceStore::Serialize({{"Levels", 20}, {"Distance", 35}});
  std::string badCrc = intact;
  // The last byte is the line break, so size() - 2 is the final checksum digit. Swapping it for
  // '0' or '1' keeps it a valid digit, which makes this a mismatch and not a malformed line.
  badCrc[badCrc.size() - 2] = badCrc[badCrc.size() - 2] == '0' ? '1' : '0';
  std::string changedValue = intact;
  // The new value has the same length and is a valid number, so only the checksum can reveal the
  // change.
  changedValue.replace(changedValue.find("35"), 2, "36");

  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // `error` is a part of the message, which fixes what kind of problem is reported and not just
  // that loading failed. 2147483648 is one above the largest 32-bit signed value, and "%G1" is a
  // bad escape because G is no hexadecimal digit. The foreign text has an explicit length of 10
  // because it begins with a NUL.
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
    // The stores in this loop only read, so no previous generation ever appears and a damaged file
    // has nothing to fall back to. That is why the store must come out empty.
    TempDir::WriteText(File(), c.text);
    PreferenceStore store(File());
    EXPECT_TRUE(store.All().empty()) << c.name;
    EXPECT_NE(store.LoadError().find(c.error), std::string::npos) << c.name << ": " << store.LoadError();
    // Asserted, not just expected, because the next line indexes the first error line.
    ASSERT_EQ(Log::ErrorLines().size(), 1u) << c.name;
    EXPECT_NE(Log::ErrorLines()[0].find(File().string()), std::string::npos) << Log::ErrorLines()[0];
  }
}

TEST_F(PreferenceStoreTest, TheNextChangeReplacesADamagedFile) {
  TempDir::WriteText(File(), "garbage");
  PreferenceStore store(File());
  // Damage does not block writing: the store starts empty, so the new file holds this one key.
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
  // A directory with something in it stands where the file belongs, so neither a rename over it
  // nor a plain remove can clear the way for the new file.
  std::filesystem::create_directory(File());
  std::filesystem::create_directory(File() / "blocker");

  store.SetInt("Distance", 77);
  // The value in memory moves ahead of the disk when a write fails; WriteError() stays set until a
  // later write succeeds.
  EXPECT_EQ(store.GetInt("Distance"), 77);
  EXPECT_FALSE(store.WriteError().empty());
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("prefs.dat"), std::string::npos) << Log::ErrorLines()[0];

  std::filesystem::remove_all(File());
  store.SetInt("Distance", 77);  // unchanged, but the earlier write is still owed
  EXPECT_TRUE(store.WriteError().empty());
  PreferenceStore reloaded(File());
  EXPECT_EQ(reloaded.GetInt("Distance"), 77);
  // Levels was set before the file was removed and is not set again, so finding it shows that the
  // retry writes the whole store and not just the changed key.
  EXPECT_EQ(reloaded.GetInt("Levels"), 20);
}

}  // namespace

namespace {

using State = PreferenceStore::LoadState;

// Two stores one after the other, as two launches would make them.
void SaveTwoGenerations(const std::filesystem::path& file) {
  // One store makes both changes, each a write of its own: first Levels alone, then Levels with
  // Distance. Afterwards both generations exist on disk and both hold Levels, which the fallback
  // tests build on.
  PreferenceStore first(file);
  first.SetInt("Levels", 20);
  first.SetInt("Distance", 35);
}

using Values = std::map<std::string, std::int32_t, std::less<>>;

TEST_F(PreferenceStoreTest, EachWriteKeepsThePreviousGeneration) {
  SaveTwoGenerations(File());
  PreferenceStore store(File());
  store.SetInt("Distance", 50);
  // The previous generation has the same format as the current file, so opening it as a store of
  // its own is enough to inspect it.
  PreferenceStore previous(Previous());
  // Distance went from 35 to 50 in the current file, so 35 here shows that the old content was
  // kept and not a copy of the new one.
  EXPECT_EQ(previous.State(), State::Loaded);
  EXPECT_EQ(previous.All(), (Values{{"Levels", 20}, {"Distance", 35}})) << "the value before the change";
}

// The case the level file was lost to: "Levels" was added to a store whose previous generation
// then stayed as it was (nothing changed in later runs), so a damaged file fell back to a
// generation without the marker. Whatever the history, a key the current file holds is in the
// previous generation too.
TEST_F(PreferenceStoreTest, ThePreviousGenerationNeverLacksAKeyTheCurrentHolds) {
  // Each history starts with no files and must set Levels at some point, since the end of the loop
  // looks for that key after a fallback.
  struct Case {
    const char* name;
    std::function<void()> history;
  };
  const Case cases[] = {
      {"a marker added to a store that had one key",
       [&] {
         PreferenceStore store(File());
         store.SetInt("Distance", 100);
         store.SetInt("Levels", 20);
         store.SetInt("Distance", 100);  // unchanged: no write
       }},
      {"a marker added to a store whose values changed before",
       [&] {
         PreferenceStore store(File());
         store.SetInt("Distance", 100);
         store.SetInt("Distance", 120);
         store.SetInt("Levels", 20);
       }},
      {"a marker added after a fallback from a damaged file",
       [&] {
         {
           // The inner block ends this store before the damage, so the next one has to load from
           // disk and starts from the previous generation instead of from values in memory.
           PreferenceStore store(File());
           store.SetInt("Distance", 100);
           store.SetInt("Distance", 120);
         }
         TempDir::WriteText(File(), "garbage");
         PreferenceStore store(File());
         store.SetInt("Levels", 20);
       }},
      {"a marker added after the file was removed under the store",
       [&] {
         PreferenceStore store(File());
         store.SetInt("Distance", 100);
         store.SetInt("Distance", 120);
         // The store stays open and still holds Distance in memory, so the next write has no
         // current file to turn into the previous generation and must still leave a good one.
         std::filesystem::remove(File());
         store.SetInt("Levels", 20);
       }},
  };
  for (const Case& c : cases) {
    // Both files go, or a previous generation left by the case before could supply the key that
    // this history should have put there.
    std::filesystem::remove(File());
    std::filesystem::remove(Previous());
    c.history();
    const PreferenceStore current(File());
    const PreferenceStore previous(Previous());
    ASSERT_EQ(current.State(), State::Loaded) << c.name;
    ASSERT_EQ(previous.State(), State::Loaded) << c.name;
    // Only keys are compared. The values may differ, since the previous generation is meant to
    // hold older ones.
    for (const auto& [key, value] : current.All()) EXPECT_TRUE(previous.HasKey(key)) << c.name << ": " << key;

    // The header line takes 22 bytes, so a cut at 30 falls 8 bytes into the first entry and takes
    // the end line with it. Both stores above were loaded before this and are not affected.
    TempDir::WriteText(File(), TempDir::ReadText(File()).substr(0, 30));
    Log::ClearErrorLines();
    const PreferenceStore fallback(File());
    EXPECT_EQ(fallback.State(), State::LoadedPrevious) << c.name;
    EXPECT_TRUE(fallback.HasKey("Levels")) << c.name;
  }
}

// The case the level file was lost to: a damaged preference file lost the "Levels" marker, so the
// next run started at level 1 and overwrote the level file.
TEST_F(PreferenceStoreTest, ADamagedOrMissingFileFallsBackToThePreviousGeneration) {
  const std::string intact = PreferenceStore::Serialize({{"Levels", 20}, {"Distance", 35}});
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* said;
  };
  // A named pipe counts as damage and falls back like the others, whereas a directory at the same
  // path is treated as unreadable in a later test. A missing file is an error here because a
  // previous generation exists beside it.
  const Case cases[] = {
      {"cut short", [&](const auto& f) { TempDir::WriteText(f, intact.substr(0, 30)); }, "truncated"},
      {"emptied", [](const auto& f) { TempDir::WriteText(f, ""); }, "not a preference file"},
      {"random bytes", [](const auto& f) { TempDir::WriteText(f, std::string("\x13\x99\x00garbage", 10)); }, "not a preference file"},
      {"a named pipe", [](const auto& f) { std::filesystem::remove(f), testing_support::MakeNamedPipe(f); }, "regular file"},
      {"missing", [](const auto& f) { std::filesystem::remove(f); }, "missing"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(File());
    std::filesystem::remove(Previous());
    Log::ClearErrorLines();
    SaveTwoGenerations(File());
    c.damage(File());

    std::optional<PreferenceStore> store;
    // Opening a pipe for reading can block until a writer comes, so loading runs under a time
    // limit and a store that hangs fails the test. The optional lets the store be built inside the
    // lambda and examined after it.
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(File(), [&] { store.emplace(File()); })) << c.name;
    ASSERT_TRUE(store) << c.name;
    EXPECT_EQ(store->State(), State::LoadedPrevious) << c.name;
    EXPECT_TRUE(store->Trusted()) << c.name;
    // Trusted and MarkersKnown part ways here: the values are good enough to use, but a key that
    // is absent from them is no proof that it was never set.
    EXPECT_FALSE(store->MarkersKnown()) << c.name << ": the previous generation may be older than a marker";
    EXPECT_TRUE(store->HasKey("Levels")) << c.name;
    ASSERT_EQ(Log::ErrorLines().size(), 1u) << c.name;
    const std::string& line = Log::ErrorLines()[0];
    // The closing quote ties the match to the current file; without it, the path of prefs.dat.prev
    // would satisfy the search as well.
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
    // This write must not turn the garbage into the previous generation. It adds DeathCount to the
    // good one instead, so the new key survives if the current file is lost next.
    store.SetInt("DeathCount", 1);
  }
  PreferenceStore previous(Previous());
  EXPECT_EQ(previous.All(), (Values{{"Levels", 20}, {"Distance", 35}, {"DeathCount", 1}}))
      << "the good generation, not the damaged file, with the key the write added";
  PreferenceStore current(File());
  EXPECT_EQ(current.State(), State::Loaded);
  EXPECT_EQ(current.GetInt("DeathCount"), 1);
  EXPECT_EQ(current.GetInt("Levels"), 20);
}

// The file can be damaged while the store is open (a disk fault, another program): what damaged
// it must not replace the good previous generation at the next change.
TEST_F(PreferenceStoreTest, AFileDamagedWhileTheStoreIsOpenNeverBecomesThePreviousGeneration) {
  SaveTwoGenerations(File());
  PreferenceStore store(File());
  // The store loaded cleanly, so its state alone gives no hint of the damage that follows; the
  // write has to notice that the file on disk has changed.
  ASSERT_EQ(store.State(), State::Loaded);
  TempDir::WriteText(File(), "garbage");
  store.SetInt("DeathCount", 1);
  PreferenceStore previous(Previous());
  EXPECT_EQ(previous.State(), State::Loaded);
  EXPECT_EQ(previous.All(), (Values{{"Levels", 20}, {"Distance", 35}, {"DeathCount", 1}}))
      << "the good generation, not the damaged file, with the key the write added";
  EXPECT_EQ(PreferenceStore(File()).GetInt("DeathCount"), 1);
  // The write before this one left an intact file with DeathCount 1, so normal rotation resumes: 1
  // moves to the previous generation and 2 becomes current.
  store.SetInt("DeathCount", 2);
  EXPECT_EQ(PreferenceStore(Previous()).GetInt("DeathCount"), 1) << "an intact file is kept as before";
}

// Setting a value the store already holds writes nothing, unless the file is no longer the one
// the store wrote: then the store puts what it holds back on disk, so that the next start does
// not lose a marker the running game still has.
TEST_F(PreferenceStoreTest, AnUnchangedValueRestoresAFileRemovedOrDamagedWhileTheStoreIsOpen) {
  // The last change removes both generations, leaving the open store as the one place where the
  // values still exist.
  const std::function<void()> changes[] = {
      [&] { std::filesystem::remove(File()); },
      [&] { TempDir::WriteText(File(), "garbage"); },
      [&] { std::filesystem::remove(File()), std::filesystem::remove(Previous()); },
  };
  for (const auto& change : changes) {
    std::filesystem::remove(File());
    std::filesystem::remove(Previous());
    SaveTwoGenerations(File());
    PreferenceStore store(File());
    // The write time serves as the sign of a write: setting Levels to the 20 it already has must
    // leave it as it was.
    const auto before = std::filesystem::last_write_time(File());
    store.SetInt("Levels", 20);
    EXPECT_EQ(std::filesystem::last_write_time(File()), before) << "nothing to write";
    change();
    // The same call as before, with the same value, now has to write, because the file no longer
    // matches what the store wrote.
    store.SetInt("Levels", 20);
    PreferenceStore next(File());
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
  EXPECT_FALSE(damaged.MarkersKnown());
  // Damage leaves writes open, unlike an unreadable or newer file, as there is no whole content
  // left to protect.
  EXPECT_FALSE(damaged.WritesHeldByLoad());
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("and so is its previous generation"), std::string::npos) << Log::ErrorLines()[0];
  damaged.SetInt("Levels", 20);
  EXPECT_EQ(PreferenceStore(File()).GetInt("Levels"), 20) << "a damaged file is replaced by the next change";
}

// What cannot be read is not replaced: its content may be whole, out of reach for now.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  // Storage keeps its problem report outside the store, so it is cleared before the test and again
  // at the end to keep the failure provoked here out of other tests.
  engine::Storage::Reset();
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
  // The refused write must leave no trace at all, not even a previous generation next to the
  // directory.
  EXPECT_FALSE(std::filesystem::exists(Previous()));
  EXPECT_FALSE(engine::Storage::ProgressKept());
  EXPECT_NE(engine::Storage::Problem().find("prefs.dat"), std::string::npos) << engine::Storage::Problem();
  engine::Storage::Reset();
}

// A file out of reach for now (a directory in its place, a read error) or written by a newer
// version of the game is not damage: the run takes what the previous generation holds, writes no
// change, and leaves both files as they are. (Such a file was once reported as damaged and
// replaced, and its previous generation, without the "Levels" marker, cost the level file.)
TEST_F(PreferenceStoreTest, AFileUnreadableOrFromANewerVersionIsReadFromItsPreviousGenerationAndNeverReplaced) {
  struct Case {
    const char* name;
    std::function<void()> make;
    // An errno value such as EIO or EACCES.
    int readError;  // injected on the current file while the store loads; 0 for none
    bool withPrevious;
    State state;
    const char* said;
  };
  const auto directory = [&] { std::filesystem::remove(File()), std::filesystem::create_directory(File()); };
  // The body does not fit version 1: one line has an extra field and there is no end line. The
  // header must decide first, or the file would be taken for a damaged one and replaced.
  const auto newer = [&] { TempDir::WriteText(File(), "updraft-preferences 2\nLevels 20\nmore 3 4\n"); };
  const auto nothing = [] {};
  const Case cases[] = {
      {"a directory in its place", directory, 0, true, State::Unreadable, "unreadable"},
      {"a read error", nothing, EIO, true, State::Unreadable, "unreadable"},
      {"no permission", nothing, EACCES, true, State::Unreadable, "unreadable"},
      {"a read error, no previous generation", nothing, EIO, false, State::Unreadable, "unreadable"},
      {"a newer version", newer, 0, true, State::Newer, "newer version"},
      {"a newer version, no previous generation", newer, 0, false, State::Newer, "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(File());
    std::filesystem::remove(Previous());
    Log::ClearErrorLines();
    engine::Storage::Reset();
    SaveTwoGenerations(File());
    // Removed after both generations were written, so the current file is the same in cases with
    // and without a previous one.
    if (!c.withPrevious) std::filesystem::remove(Previous());
    c.make();
    // Taken after the case has altered the file and before the store opens, so the comparison at
    // the end covers loading as well as the changes.
    const std::string currentBefore = std::filesystem::is_directory(File()) ? "" : TempDir::ReadText(File());
    const std::string previousBefore = TempDir::ReadText(Previous());

    std::optional<PreferenceStore> store;
    {
      // The fault is confined to this block and gone before the first change. Writes are therefore
      // held because of what loading found, not because the disk still fails.
      std::optional<testing_support::UnreadableFile> disk;
      if (c.readError != 0) disk.emplace(File(), c.readError);
      store.emplace(File());
      if (disk) {
        // Shows that the injected error was really met while loading.
        EXPECT_GT(disk->Failed(), 0);
      }
    }
    EXPECT_EQ(store->State(), c.state);
    EXPECT_EQ(store->FromPrevious(), c.withPrevious);
    EXPECT_EQ(store->HasKey("Levels"), c.withPrevious);
    // Even values taken from a good previous generation are not trusted here, unlike after damage,
    // because the current file may be whole and hold newer ones.
    EXPECT_FALSE(store->Trusted());
    EXPECT_FALSE(store->MarkersKnown());
    EXPECT_TRUE(store->WritesHeldByLoad());
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    const std::string& line = Log::ErrorLines()[0];
    EXPECT_NE(line.find("'" + File().string() + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.said), std::string::npos) << line;
    // Calling such a file damaged would tell the reader that its content is lost, when it may be
    // intact.
    EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    EXPECT_EQ(line.find(Previous().string()) != std::string::npos, c.withPrevious) << line;

    store->SetInt("Levels", 21);
    store->DeleteKey("Distance");
    EXPECT_EQ(store->GetInt("Levels"), 21) << "kept in memory for this run";
    // DeleteAll normally removes the previous generation too, so it is the change most likely to
    // break the promise that both files stay as they are.
    store->DeleteAll();
    EXPECT_FALSE(store->WriteError().empty());
    EXPECT_FALSE(engine::Storage::ProgressKept());
    // A directory has no text to compare, so in that case only its presence is checked.
    if (currentBefore.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(File()));
    } else {
      EXPECT_EQ(TempDir::ReadText(File()), currentBefore);
    }
    EXPECT_EQ(std::filesystem::exists(Previous()), c.withPrevious);
    EXPECT_EQ(TempDir::ReadText(Previous()), previousBefore);
    EXPECT_EQ(Log::ErrorLines().size(), 1u) << "held changes add no line of their own";
  }
  engine::Storage::Reset();
}

TEST_F(PreferenceStoreTest, DeleteAllLeavesNoGenerationToComeBack) {
  SaveTwoGenerations(File());
  {
    PreferenceStore store(File());
    store.DeleteAll();
  }
  // A surviving previous generation would bring the deleted values back at the next start where
  // the current file is missing or damaged.
  EXPECT_FALSE(std::filesystem::exists(Previous()));
  std::filesystem::remove(File());
  // Absent, not LoadedPrevious: with both files gone the store is simply new, as on a first run.
  EXPECT_EQ(PreferenceStore(File()).State(), State::Absent);
}

}  // namespace
