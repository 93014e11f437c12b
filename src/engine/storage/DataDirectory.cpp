#include "engine/storage/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

bool IsPresent(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// Removes whatever is under the name through the file-system seam; nothing there is fine. A
// directory in a file's place (which unlink refuses) goes too when it is empty.
Result<void> RemoveName(const std::filesystem::path& file) {
  if (FileSystem::Current().Unlink(file.c_str()) == 0 || errno == ENOENT) return Result<void>::Success();
  const int error = errno;
  std::error_code ec;
  if (error == EISDIR && std::filesystem::remove(file, ec)) return Result<void>::Success();
  return Result<void>::Failure("cannot delete '" + file.string() + "': " + std::strerror(error));
}

// A write of a hidden temporary file and its removal: the only sure test of a directory that
// exists but may not take files (permission bits mean nothing to root; a read-only mount).
std::string TrialWrite(const std::filesystem::path& directory) {
  const std::filesystem::path probe =
      directory / (".write-check." + std::to_string(::getpid()) + ".updraft-tmp");
  FileSystem& fs = FileSystem::Current();
  const int fd = fs.Open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  fs.Close(fd);
  fs.Unlink(probe.c_str());
  return {};
}

// A regular file small enough to be read: one that fails to read is out of reach, not damaged.
bool IsReadableKind(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::status(file, ec))) return false;
  const auto size = std::filesystem::file_size(file, ec);
  return !ec && size <= DataDirectory::MaxFileBytes;
}

}  // namespace

Result<std::filesystem::path> DataDirectory::DefaultPath() {
  using R = Result<std::filesystem::path>;
  // The per-user data directory of the desktop's conventions, made if missing: $XDG_DATA_HOME/updraft,
  // else ~/.local/share/updraft. Worked out here rather than asked of the platform library, so that
  // storage stands on the standard library alone.
  std::filesystem::path path;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    path = std::filesystem::path(xdg) / AppName;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    path = std::filesystem::path(home) / ".local" / "share" / AppName;
  } else {
    return R::Failure("no per-user data directory: neither XDG_DATA_HOME nor HOME is set");
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return R::Failure("no per-user data directory: cannot create '" + path.string() + "': " + ec.message());
  return path;
}

Result<DataDirectory> DataDirectory::Open(const std::filesystem::path& overridePath, Claim claim) {
  using R = Result<DataDirectory>;
  std::filesystem::path path = overridePath;
  if (path.empty()) {
    auto found = DefaultPath();
    if (!found) return R::Failure(found.Error());
    path = std::move(found).Value();
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    std::filesystem::create_directories(path, ec);
    if (ec) return R::Failure("cannot create data directory '" + path.string() + "': " + ec.message());
  }
  if (!std::filesystem::is_directory(path, ec)) {
    return R::Failure("data directory '" + path.string() + "' is not a directory");
  }
  DataDirectory directory(path);
  directory.writeProblem_ = TrialWrite(path);
  // A directory that takes no file needs no claim: no run can write there. (Tests run many games
  // at once on one such directory.)
  if (claim == Claim::ThisProcess && directory.writeProblem_.empty()) {
    DirectoryLock::Refusal refusal;
    if (auto lock = DirectoryLock::Take(path, refusal)) {
      directory.claim_ = std::make_shared<const DirectoryLock>(std::move(*lock));
    } else if (refusal.inUse) {
      directory.inUseElsewhere_ = true;
      directory.HoldWrites("another Updraft is using the data directory '" + path.string() + "'");
      return directory;
    } else {
      directory.lockProblem_ = refusal.reason;
    }
  }
  AtomicFile::RemoveStaleTemporaries(path);
  return directory;
}

Result<std::filesystem::path> DataDirectory::PathOf(std::string_view fileName) const {
  using R = Result<std::filesystem::path>;
  const std::string_view name = fileName.starts_with('/') ? fileName.substr(1) : std::string_view{};
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!plain) {
    return R::Failure("'" + std::string(fileName) + "' is not a data file name of the form \"/name\"");
  }
  return path_ / std::filesystem::path(std::string(name));
}

Result<std::filesystem::path> DataDirectory::PreviousPathOf(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return file;
  return std::filesystem::path(file->string() + std::string(PreviousSuffix));
}

bool DataDirectory::Exists(std::string_view fileName) const {
  auto file = PathOf(fileName);
  return file && IsPresent(*file);
}

bool DataDirectory::PreviousExists(std::string_view fileName) const {
  auto file = PreviousPathOf(fileName);
  return file && IsPresent(*file);
}

Result<std::vector<std::uint8_t>> DataDirectory::ReadBytes(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return Result<std::vector<std::uint8_t>>::Failure(file.Error());
  auto bytes = AtomicFile::Read(*file, MaxFileBytes);
  if (!bytes && IsReadableKind(*file)) unreadable_.emplace(fileName);
  return bytes;
}

bool DataDirectory::Unreadable(std::string_view fileName) const { return unreadable_.contains(fileName); }

Result<std::vector<std::uint8_t>> DataDirectory::ReadPreviousBytes(std::string_view fileName) const {
  auto file = PreviousPathOf(fileName);
  if (!file) return Result<std::vector<std::uint8_t>>::Failure(file.Error());
  return AtomicFile::Read(*file, MaxFileBytes);
}

Result<void> DataDirectory::WriteBytes(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                       const std::function<bool(std::span<const std::uint8_t>)>& isIntact) const {
  auto file = PathOf(fileName);
  if (!file) return Result<void>::Failure(file.Error());
  if (!heldBecause_.empty()) return Result<void>::Failure("'" + file->string() + "' left as it is: " + heldBecause_);
  if (Unreadable(fileName)) {
    return Result<void>::Failure("'" + file->string() + "' left as it is: it could not be read, so it is not replaced");
  }
  if (isIntact) {
    const auto current = AtomicFile::Read(*file, MaxFileBytes);
    if (current && isIntact(*current)) {
      const std::filesystem::path previous(file->string() + std::string(PreviousSuffix));
      return AtomicFile::WriteKeepingPrevious(*file, bytes, previous);
    }
  }
  return AtomicFile::Write(*file, bytes);
}

Result<void> DataDirectory::Delete(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return Result<void>::Failure(file.Error());
  if (!heldBecause_.empty()) return Result<void>::Failure("'" + file->string() + "' left as it is: " + heldBecause_);
  // The previous generation first: a crash in between leaves the current file, never a lone
  // previous one that a later read could take for the player's progress.
  const std::filesystem::path previous(file->string() + std::string(PreviousSuffix));
  if (auto removed = RemoveName(previous); !removed) return removed;
  return RemoveName(*file);
}

}  // namespace engine
