/*
 * Claims a directory by holding an flock on an open descriptor of the directory itself. Take
 * opens, locks and checks it, then hands the descriptor to the object it returns; closing that
 * descriptor, in Release, is what gives the lock up.
 */
#include "engine/storage/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

std::optional<DirectoryLock> DirectoryLock::Take(const std::filesystem::path& dir, Refusal& refusal) {
  refusal = {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    refusal.reason = "cannot create '" + dir.string() + "': " + ec.message();
    return std::nullopt;
  }
  // O_CLOEXEC keeps the descriptor, and the lock with it, out of a program this process starts.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    refusal.reason = "cannot open '" + dir.string() + "': " + std::strerror(errno);
    return std::nullopt;
  }
  int locked = 0;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    // EWOULDBLOCK means another open holds the lock; other errors are faults.
    refusal.inUse = errno == EWOULDBLOCK;
    refusal.reason = refusal.inUse ? "'" + dir.string() + "' is held by another process or holder"
                                   : "cannot lock '" + dir.string() + "': " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  // The holder before may have removed the directory just before it let go: the lock must be on
  // the directory the path names now.
  struct stat held {}, named {};
  // Device and inode together identify a directory, whatever its path.
  if (::fstat(fd, &held) != 0 || ::stat(dir.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    refusal.reason = "'" + dir.string() + "' was replaced while it was being locked";
    ::close(fd);
    return std::nullopt;
  }
  return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    // Without this, the overwritten descriptor would leak and its directory stay locked.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() { Release(); }

void DirectoryLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
