#pragma once

// Storage: the player's data directory, files replaced atomically, the preference store and the
// binary record format saves use. A service floor: depends on core's log and the standard library;
// never includes the runtime or a platform.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

class DirectoryLock;

// The per-user directory that holds the save files, the preference store and the log.
//
// Files are named the way the game names them: a slash and a plain file name, "/levelData.dat"
// being the file levelData.dat in this directory. Names with further slashes, "." or ".." are
// refused, so no name can reach outside the directory.
//
// Beside each file its previous generation may be kept ("levelData.dat.prev"): the content the
// file held before its latest write, for a reader to fall back to when the current one is found
// damaged. The formats of the files themselves are not touched by this.
class DataDirectory {
 public:
  static constexpr const char* AppName = "updraft";
  // Every file the game keeps here is small (a save record is well under 1 KiB); a file larger
  // than this is damage, and is refused before it is read into memory.
  static constexpr std::size_t MaxFileBytes = 256u << 10;
  // Added to a file's name for the name of its previous generation.
  static constexpr std::string_view PreviousSuffix = ".prev";

  // Whether an open claims the directory for this process alone.
  enum class Claim {
    // Tests and tools that look at or seed a directory.
    None,
    // The game: one process per directory, so that two never interleave their saves. The claim
    // (an advisory lock) lasts while the opened directory or a copy of it lives, and ends with the
    // process however it ends. When another process has claimed it, the directory opens with
    // every write held and InUseElsewhere() true, and nothing in it is touched, not even the
    // other's temporary files (only the trial of whether the directory takes files at all, a
    // hidden file of this process made and removed at once). A directory that takes no file is not
    // claimed: nothing can be written there anyway. When it cannot be locked at all (a file system
    // without locks), it opens as with Claim::None and LockProblem() says why.
    ThisProcess,
  };

  // Opens `overridePath` (created if missing) or, when it is empty, the platform's per-user
  // directory for the game. Temporary files left by a write that a crash interrupted are removed.
  // A directory that exists but cannot be written still opens; WriteProblem() says why.
  static Result<DataDirectory> Open(const std::filesystem::path& overridePath = {}, Claim claim = Claim::None);

  // The platform's per-user directory for the game (created by the platform if missing).
  static Result<std::filesystem::path> DefaultPath();

  const std::filesystem::path& Path() const { return path_; }

  // Why no file can be written here, found by a trial write when the directory was opened (a
  // read-only mount, no permission); empty when files can be written.
  const std::string& WriteProblem() const { return writeProblem_; }

  // Another process claimed the directory first (Claim::ThisProcess): writes are held for good.
  bool InUseElsewhere() const { return inUseElsewhere_; }
  // Why a claim could not lock the directory; empty when it did or none was asked for.
  const std::string& LockProblem() const { return lockProblem_; }

  // From now on WriteBytes and Delete refuse, naming `reason`, and leave every file as it is: for
  // a run whose stored state could not all be read, which must not replace what it could not see.
  void HoldWrites(std::string reason) { heldBecause_ = std::move(reason); }
  const std::string& HeldBecause() const { return heldBecause_; }

  // The full path of a game file name, or a failure for a name that is not of the form "/name".
  Result<std::filesystem::path> PathOf(std::string_view fileName) const;
  // The full path of the file's previous generation.
  Result<std::filesystem::path> PreviousPathOf(std::string_view fileName) const;

  // Anything present under the name counts, so that a directory in a file's place is reported
  // as a damaged file by ReadBytes rather than silently taken for a missing one.
  bool Exists(std::string_view fileName) const;
  bool PreviousExists(std::string_view fileName) const;
  // At most MaxFileBytes; anything but a regular file is refused at once. A file that is there
  // but cannot be read (no permission, a read error) is not known to be damaged: from then on
  // WriteBytes leaves it as it is, so that a disk fault never turns into lost progress.
  Result<std::vector<std::uint8_t>> ReadBytes(std::string_view fileName) const;
  // True once ReadBytes found the file there but could not read it.
  bool Unreadable(std::string_view fileName) const;
  // From now on WriteBytes leaves this one file as it is, naming `reason`: for a file a reader
  // found it must not replace (one from a newer version of the game). Const, as a reader's finding
  // is: the directory's files are not changed by it.
  void HoldFile(std::string_view fileName, std::string reason) const;
  // Whether HoldFile was called for the file.
  bool FileHeld(std::string_view fileName) const { return heldFiles_.contains(fileName); }
  Result<std::vector<std::uint8_t>> ReadPreviousBytes(std::string_view fileName) const;

  // Atomic: after a crash the file holds its old or its new content. With `isIntact`, the old
  // content becomes the previous generation when `isIntact` accepts it; a damaged current file
  // never replaces a good previous one. Without it no previous generation is kept.
  Result<void> WriteBytes(std::string_view fileName, std::span<const std::uint8_t> bytes,
                          const std::function<bool(std::span<const std::uint8_t>)>& isIntact = {}) const;
  // Deletes the file and its previous generation; a file that does not exist is fine.
  Result<void> Delete(std::string_view fileName) const;

 private:
  explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
  std::string writeProblem_;
  std::string heldBecause_;
  std::shared_ptr<const DirectoryLock> claim_;
  bool inUseElsewhere_ = false;
  std::string lockProblem_;
  mutable std::set<std::string, std::less<>> unreadable_;
  mutable std::map<std::string, std::string, std::less<>> heldFiles_;
};

}  // namespace engine
