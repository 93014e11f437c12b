#pragma once

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/storage/FileSystem.h"

namespace testing_support {

// While it lives, one file cannot be opened for reading (a failing disk sector, permissions that
// root does not obey): every other call, and every other file, goes to the real file system.
class UnreadableFile : public engine::FileSystem {
 public:
  UnreadableFile(const std::filesystem::path& file, int error)
      : file_(file.string()), error_(error), replaced_(engine::FileSystem::Use(this)) {}
  ~UnreadableFile() override { engine::FileSystem::Use(replaced_); }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  int Failed() const { return failed_; }

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) == O_RDONLY && file_ == path) {
      ++failed_;
      errno = error_;
      return -1;
    }
    return real_.Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override { return real_.Read(fd, data, size); }
  ssize_t Write(int fd, const void* data, std::size_t size) override { return real_.Write(fd, data, size); }
  int Fsync(int fd) override { return real_.Fsync(fd); }
  int Close(int fd) override { return real_.Close(fd); }
  int Rename(const char* from, const char* to) override { return real_.Rename(from, to); }
  int Link(const char* from, const char* to) override { return real_.Link(from, to); }
  int Unlink(const char* path) override { return real_.Unlink(path); }

 private:
  std::string file_;
  int error_;
  engine::FileSystem* replaced_;
  engine::FileSystem& real_ = engine::FileSystem::Posix();
  int failed_ = 0;
};

}  // namespace testing_support
