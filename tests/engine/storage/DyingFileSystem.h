#pragma once

#include <fcntl.h>

#include <cerrno>

#include "engine/storage/FileSystem.h"

namespace testing_support {

// While it lives, storage runs as in a process killed after `changes` calls that change the disk:
// every later change fails, as none would reach the disk after a kill. Calls that only read or
// flush go through.
class DyingFileSystem : public engine::FileSystem {
 public:
  explicit DyingFileSystem(int changes) : left_(changes), replaced_(engine::FileSystem::Use(this)) {}
  ~DyingFileSystem() override { engine::FileSystem::Use(replaced_); }
  DyingFileSystem(const DyingFileSystem&) = delete;
  DyingFileSystem& operator=(const DyingFileSystem&) = delete;

  // Whether the process died before the work was done.
  bool Died() const { return died_; }

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY && !Change()) return -1;
    return real_.Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override { return real_.Read(fd, data, size); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Change() ? real_.Write(fd, data, size) : -1;
  }
  int Fsync(int fd) override { return real_.Fsync(fd); }
  int Close(int fd) override { return real_.Close(fd); }
  int Rename(const char* from, const char* to) override { return Change() ? real_.Rename(from, to) : -1; }
  int Link(const char* from, const char* to) override { return Change() ? real_.Link(from, to) : -1; }
  int Unlink(const char* path) override { return Change() ? real_.Unlink(path) : -1; }

 private:
  bool Change() {
    if (left_ > 0) {
      --left_;
      return true;
    }
    died_ = true;
    errno = EIO;
    return false;
  }

  int left_;
  bool died_ = false;
  engine::FileSystem* replaced_;
  engine::FileSystem& real_ = engine::FileSystem::Posix();
};

}  // namespace testing_support
