#pragma once

// A data directory held by one soak at a time. A soak's checks count every save in its directory
// as its own, so a second soak started on the same directory (two shells, two worktrees on one
// machine) would turn both into nonsense: each reads the other's gold, challenges and gliders.
// The hold is an advisory lock on the directory itself, released when the holder ends, however it
// ends.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace soak {

class DirectoryLock {
 public:
  // Creates `dir` if it is missing and holds it; nothing, with `error` saying why, when another
  // holder has it or it cannot be made.
  static std::optional<DirectoryLock> Take(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      error = "cannot create '" + dir.string() + "': " + ec.message();
      return std::nullopt;
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = "cannot open '" + dir.string() + "': " + std::strerror(errno);
      return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error = errno == EWOULDBLOCK ? "'" + dir.string() + "' is in use by another soak"
                                   : "cannot lock '" + dir.string() + "': " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    // The holder before may have removed the directory just before it let go: the lock must be on
    // the directory the path names now.
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(dir.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
      error = "'" + dir.string() + "' was replaced while it was being locked";
      ::close(fd);
      return std::nullopt;
    }
    return DirectoryLock(fd);
  }

  DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  DirectoryLock& operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
      Release();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() { Release(); }

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
};

}  // namespace soak
