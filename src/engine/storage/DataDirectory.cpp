#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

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

Result<DataDirectory> DataDirectory::Open(const std::filesystem::path& overridePath) {
  using R = Result<DataDirectory>;
  std::filesystem::path path = overridePath;
  if (path.empty()) {
    auto found = DefaultPath();
    if (!found) return R::Failure(found.Error());
    path = std::move(found).Value();
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return R::Failure("cannot create data directory '" + path.string() + "': " + ec.message());
  if (!std::filesystem::is_directory(path, ec)) {
    return R::Failure("data directory '" + path.string() + "' is not a directory");
  }
  AtomicFile::RemoveStaleTemporaries(path);
  return DataDirectory(path);
}

Result<std::filesystem::path> DataDirectory::PathOf(std::string_view fileName) const {
  using R = Result<std::filesystem::path>;
  const std::string_view name = fileName.starts_with('/') ? fileName.substr(1) : std::string_view{};
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!plain) {
    return R::Failure("'" + std::string(fileName) + "' is not a data file name of the form \"/name\"");
  }
  return path / std::filesystem::path(std::string(name));
}

bool DataDirectory::Exists(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(*file, ec));
}

Result<std::vector<std::uint8_t>> DataDirectory::ReadBytes(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return Result<std::vector<std::uint8_t>>::Failure(file.Error());
  return AtomicFile::Read(*file);
}

Result<void> DataDirectory::WriteBytes(std::string_view fileName,
                                       std::span<const std::uint8_t> bytes) const {
  auto file = PathOf(fileName);
  if (!file) return Result<void>::Failure(file.Error());
  return AtomicFile::Write(*file, bytes);
}

Result<void> DataDirectory::Delete(std::string_view fileName) const {
  auto file = PathOf(fileName);
  if (!file) return Result<void>::Failure(file.Error());
  std::error_code ec;
  std::filesystem::remove(*file, ec);
  if (ec) return Result<void>::Failure("cannot delete '" + file->string() + "': " + ec.message());
  return Result<void>::Success();
}

}  // namespace engine
