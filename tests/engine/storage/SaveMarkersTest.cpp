/*
 * Checks how a lost marker is recovered from the file it stands for. Each table row writes a
 * preference file and a marked file into a fresh directory, then the loop opens the directory,
 * loads the store and hands both to Storage::Begin, in that order. The result is checked twice, in
 * the live store and in a second store read back from disk, because a recovery may hold in memory
 * without being written.
 */
#include "engine/storage/SaveMarkers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::PreferenceStore;
using testing_support::TempDir;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::string_view kMarker = "Marked";
constexpr std::string_view kMarkedFile = "/marked.dat";

void RegisterTestMarker() {
  // The check accepts only the exact bytes "record", so a row decides whether the file vouches for
  // the marker by writing that or "junk". A recovered marker comes back with the value 20 given
  // here.
  engine::SaveMarkers::Register(kMarker, 20, kMarkedFile, [](std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end()) == "record";
  });
}

// A run whose preference file could not be used finds its markers again from the files they
// mark, and nothing else: a store that loaded its intact file, or that had no file at all, says
// truly that a marker was never written.
TEST(SaveMarkersTest, AStoreThatCouldNotBeUsedGetsBackTheMarkersItsFilesVouchFor) {
  testing_support::QuietLog quiet;
  RegisterTestMarker();
  // A well-formed preference file that lacks the marker. As prefs.dat it counts as proof that the
  // marker was never written; as prefs.dat.prev beside a damaged file it does not, and the marked
  // file decides.
  const std::string intactOther = PreferenceStore::Serialize({{"Other", 1}});
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> prefs;
    std::function<void(const TempDir&)> marked;
    bool recovered;
    bool written;  // the recovered marker is on disk too
  };
  const auto intactFile = [](const TempDir& d) { TempDir::WriteText(d / "marked.dat", "record"); };
  const auto damagedStore = [](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", "garbage"); };
  const Case cases[] = {
      {"an intact store without the marker", [&](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", intactOther); },
       intactFile, false, false},
      {"no preference file at all", [](const TempDir&) {}, intactFile, false, false},
      {"a damaged store whose previous generation predates the marker",
       [&](const TempDir& d) {
         damagedStore(d);
         TempDir::WriteText(d / "prefs.dat.prev", intactOther);
       },
       intactFile, true, true},
      {"a damaged store, no previous generation", damagedStore, intactFile, true, true},
      {"a damaged store, the marked file only in its previous generation", damagedStore,
       [](const TempDir& d) {
         // The current generation fails the check here, so recovery has to come from the previous
         // one.
         TempDir::WriteText(d / "marked.dat", "junk");
         TempDir::WriteText(d / "marked.dat.prev", "record");
       },
       true, true},
      {"a damaged store, the marked file damaged", damagedStore,
       [](const TempDir& d) { TempDir::WriteText(d / "marked.dat", "junk"); }, false, false},
      {"a damaged store, no marked file", damagedStore, [](const TempDir&) {}, false, false},
      {"a store that cannot be read", [](const TempDir& d) { std::filesystem::create_directory(d / "prefs.dat"); },
       intactFile, true, false},
      {"a store from a newer version",
       [](const TempDir& d) { TempDir::WriteText(d / "prefs.dat", "updraft-preferences 9\n"); }, intactFile, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    c.prefs(root);
    c.marked(root);
    auto directory = engine::DataDirectory::Open(root.Path());
    ASSERT_TRUE(directory) << directory.Error();
    PreferenceStore prefs(root / "prefs.dat");
    engine::Storage::Begin(*directory, prefs);

    EXPECT_EQ(prefs.HasKey(kMarker), c.recovered);
    if (c.recovered) {
      EXPECT_EQ(prefs.GetInt(kMarker), 20);
    }
    // Loads the file afresh, so it sees only what Begin wrote. With the unreadable store and the
    // newer one, the live store has the marker while this one must not.
    const PreferenceStore onDisk(root / "prefs.dat");
    EXPECT_EQ(onDisk.HasKey(kMarker), c.written);
    EXPECT_TRUE(directory->HeldBecause().empty()) << "the save files vouch for themselves: " << directory->HeldBecause();
  }
  // Storage was last begun with a directory and a store that ended with the loop body, so it is
  // reset before another test runs.
  engine::Storage::Reset();
  engine::Log::ClearErrorLines();
}

}  // namespace
