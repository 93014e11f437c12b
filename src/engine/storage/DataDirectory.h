#pragma once

// Storage: the player's data directory, files replaced atomically, the preference store and the
// binary record format saves use. A service floor: depends on core's log and the standard library;
// never includes the runtime or a platform.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

// The per-user directory that holds the save files, the preference store and the log.
//
// Files are named the way the game names them: a slash and a plain file name, "/levelData.dat"
// being the file levelData.dat in this directory. Names with further slashes, "." or ".." are
// refused, so no name can reach outside the directory.
class DataDirectory {
 public:
  static constexpr const char* AppName = "updraft";

  // Opens `overridePath` (created if missing) or, when it is empty, the platform's per-user
  // directory for the game. Temporary files left by a write that a crash interrupted are removed.
  static Result<DataDirectory> Open(const std::filesystem::path& overridePath = {});

  // The platform's per-user directory for the game (created by the platform if missing).
  static Result<std::filesystem::path> DefaultPath();

  const std::filesystem::path& Path() const { return path; }

  // The full path of a game file name, or a failure for a name that is not of the form "/name".
  Result<std::filesystem::path> PathOf(std::string_view fileName) const;

  // Anything present under the name counts, so that a directory in a file's place is reported
  // as a damaged file by ReadBytes rather than silently taken for a missing one.
  bool Exists(std::string_view fileName) const;
  Result<std::vector<std::uint8_t>> ReadBytes(std::string_view fileName) const;
  // Atomic: after a crash the file holds its old or its new content.
  Result<void> WriteBytes(std::string_view fileName, std::span<const std::uint8_t> bytes) const;
  // Deleting a file that does not exist succeeds.
  Result<void> Delete(std::string_view fileName) const;

 private:
  explicit DataDirectory(std::filesystem::path path) : path(std::move(path)) {}

  std::filesystem::path path;
};

}  // namespace engine
