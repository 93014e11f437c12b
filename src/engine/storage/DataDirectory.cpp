#include "engine/storage/DataDirectory.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

Result<std::filesystem::path> DataDirectory::DefaultPath() {
  using R = Result<std::filesystem::path>;
  // SDL_GetPrefPath needs no SDL_Init; with an empty organisation it leaves that level out
  // (~/.local/share/updraft/ on Linux).
  char* raw = SDL_GetPrefPath("", AppName);
  if (raw == nullptr) return R::Failure(std::string("no per-user data directory: ") + SDL_GetError());
  std::string text(raw);
  SDL_free(raw);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return std::filesystem::path(text);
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
