#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A directory held by one holder at a time: an advisory lock on the directory itself, which the
// system lets go of when the holder's process ends, however it ends (a crash or a kill never
// leaves it stuck). The lock is per open: a second Take of a held directory is refused even in the
// process that holds it. Only code that takes it is kept out; nothing stops a plain open or write.
class DirectoryLock {
 public:
  // Why a Take gave nothing.
  struct Refusal {
    // Another holder has the directory (rather than a fault of the directory or its file system).
    bool inUse = false;
    std::string reason;
  };

  // Creates `dir` if it is missing and holds it; nothing, with `refusal` saying why, when another
  // holder has it or it cannot be made, opened or locked.
  static std::optional<DirectoryLock> Take(const std::filesystem::path& dir, Refusal& refusal);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  void Release();

  int fd_ = -1;
};

}  // namespace engine
