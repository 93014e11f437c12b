#include "engine/storage/ProgressErase.h"

#include <array>
#include <cerrno>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DyingFileSystem.h"
#include "engine/storage/FaultyFileSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using Snapshot = std::map<std::string, std::string>;

constexpr std::array<std::string_view, 3> kErased = {"/a.dat", "/b.dat", "/c.dat"};

engine::DataDirectory Open(const TempDir& dir) {
  auto opened = engine::DataDirectory::Open(dir.Path());
  EXPECT_TRUE(opened) << opened.Error();
  return std::move(*opened);
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Progress with previous generations everywhere, and a file the erase does not name.
void SeedProgress(const TempDir& dir) {
  const engine::DataDirectory data = Open(dir);
  const auto keep = [](std::span<const std::uint8_t>) { return true; };
  for (std::string_view file : {"/a.dat", "/b.dat"}) {
    ASSERT_TRUE(data.WriteBytes(file, Bytes(std::string(file) + " old"), keep));
    ASSERT_TRUE(data.WriteBytes(file, Bytes(std::string(file) + " new"), keep));
  }
  ASSERT_TRUE(data.WriteBytes("/c.dat", Bytes("c")));
  ASSERT_TRUE(data.WriteBytes("/settings.dat", Bytes("not progress")));
  engine::PreferenceStore prefs(dir / std::string(engine::PreferenceStore::FileName));
  prefs.SetInt("Levels", 20);
  prefs.SetInt("Distance", 300);
}

Snapshot Take(const TempDir& dir) {
  Snapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    files[entry.path().filename().string()] = TempDir::ReadText(entry.path());
  return files;
}

// The next start of the game over the directory.
void Start(const TempDir& dir) { engine::Engine next(engine::DataLibrary{}, Open(dir)); }

// What a reset that nothing interrupted leaves.
Snapshot ErasedProgress() {
  TempDir dir;
  SeedProgress(dir);
  {
    engine::DataDirectory data = Open(dir);
    engine::PreferenceStore prefs(dir / std::string(engine::PreferenceStore::FileName));
    EXPECT_TRUE(engine::ProgressErase::Run(data, prefs, kErased));
  }
  return Take(dir);
}

// A kill after each change the erase makes on the disk, from before its first to after its last:
// the next start finds the progress as it was or erased, never part of each.
TEST(ProgressEraseTest, AKillAtAnyStepLeavesTheNextStartWithAllTheProgressOrNone) {
  const testing_support::QuietLog quiet;
  const Snapshot erased = ErasedProgress();
  ASSERT_EQ(erased.count("settings.dat"), 1u);
  ASSERT_EQ(erased.count("a.dat") + erased.count("a.dat.prev") + erased.count("c.dat"), 0u);
  bool sawKept = false, sawErased = false, finished = false;
  for (int changes = 0; changes < 100 && !finished; ++changes) {
    SCOPED_TRACE("killed after " + std::to_string(changes) + " changes");
    TempDir dir;
    SeedProgress(dir);
    const Snapshot before = Take(dir);
    {
      engine::DataDirectory data = Open(dir);
      engine::PreferenceStore prefs(dir / std::string(engine::PreferenceStore::FileName));
      const testing_support::DyingFileSystem dying(changes);
      (void)engine::ProgressErase::Run(data, prefs, kErased);
      finished = !dying.Died();
    }
    Start(dir);
    const Snapshot after = Take(dir);
    sawKept = sawKept || after == before;
    sawErased = sawErased || after == erased;
    EXPECT_TRUE(after == before || after == erased) << "a mix of old progress and none";
    Start(dir);
    EXPECT_EQ(Take(dir), after) << "a second start changes nothing more";
  }
  EXPECT_TRUE(finished) << "the erase never ran to its end";
  EXPECT_TRUE(sawKept) << "no kill came before the erase began";
  EXPECT_TRUE(sawErased) << "no kill came inside the erase";
}

// A failing disk under a live process: an erase that cannot begin erases nothing; one that begins
// but cannot delete everything holds every write of the run, and the next start finishes it.
TEST(ProgressEraseTest, AnEraseThatCannotBeginErasesNothingAndOneThatStopsShortIsFinishedNextStart) {
  const testing_support::QuietLog quiet;
  const Snapshot erased = ErasedProgress();
  const struct {
    const char* name;
    testing_support::FileOp op;
    int error;
    bool begins;
  } cases[] = {
      {"MarkerNotCreated", testing_support::FileOp::OpenForWriting, ENOSPC, false},
      {"MarkerNotWritten", testing_support::FileOp::Write, ENOSPC, false},
      {"MarkerNotRenamedIntoPlace", testing_support::FileOp::Rename, EIO, false},
      {"FilesNotDeleted", testing_support::FileOp::Unlink, EACCES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SeedProgress(dir);
    const Snapshot before = Take(dir);
    engine::Storage::Reset();
    {
      engine::DataDirectory data = Open(dir);
      engine::PreferenceStore prefs(dir / std::string(engine::PreferenceStore::FileName));
      testing_support::FaultyFileSystem faulty(c.op, c.error);
      const auto result = engine::ProgressErase::Run(data, prefs, kErased);
      EXPECT_GT(faulty.Failed(), 0);
      EXPECT_EQ(result.Ok(), c.begins) << result.Error();
      EXPECT_EQ(engine::Storage::ProgressKept(), !c.begins);
      if (c.begins) {
        EXPECT_FALSE(data.HeldBecause().empty()) << "the run's saves would be erased by the next start";
        faulty.Heal();
        EXPECT_FALSE(data.WriteBytes("/a.dat", Bytes("played on")));
        prefs.SetInt("DeathCount", 1);
        EXPECT_FALSE(prefs.WriteError().empty()) << "a key set after it is not written either";
      }
    }
    EXPECT_TRUE(c.begins ? Take(dir).count("erase.pending") == 1 : Take(dir) == before);
    Start(dir);
    EXPECT_EQ(Take(dir), c.begins ? erased : before);
  }
}

// A marker the game did not write (damaged, cut short, or naming a file outside the directory)
// names nothing that can be trusted: it is reported and removed, and nothing else is touched.
TEST(ProgressEraseTest, AMarkerThatIsNotOneIsRemovedAndErasesNothing) {
  const testing_support::QuietLog quiet;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"NotText", std::string("\x00\x01\xff", 3)},
      {"CutShort", "updraft erase 1\n/a.dat\n"},
      {"NoHeader", "/a.dat\nend\n"},
      {"OutsideTheDirectory", "updraft erase 1\n/a.dat\n/../outside.dat\nend\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SeedProgress(dir);
    const Snapshot before = Take(dir);
    TempDir::WriteText(dir / "erase.pending", c.text);
    engine::Log::ClearErrorLines();
    Start(dir);
    EXPECT_EQ(Take(dir), before);
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find("is not a reset marker"), std::string::npos)
        << engine::Log::ErrorLines()[0];
  }
}

}  // namespace
