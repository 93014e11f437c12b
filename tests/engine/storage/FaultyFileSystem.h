#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/storage/FileSystem.h"

namespace testing_support {

// The storage calls a fault can be put on.
enum class FileOp { OpenForWriting, Write, Fsync, Rename, OpenForReading, Unlink };

inline const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::OpenForWriting: return "open for writing";
    case FileOp::Write: return "write";
    case FileOp::Fsync: return "fsync";
    case FileOp::Rename: return "rename";
    case FileOp::OpenForReading: return "open for reading";
    case FileOp::Unlink: return "unlink";
  }
  return "?";
}

// While it lives, storage runs on the real file system except that every call of one kind fails
// with one errno (until Heal()). Counts the calls it failed, so that a test can tell the fault
// was reached.
class FaultyFileSystem : public engine::FileSystem {
 public:
  FaultyFileSystem(FileOp op, int error) : op_(op), error_(error), replaced_(engine::FileSystem::Use(this)) {}
  ~FaultyFileSystem() override { engine::FileSystem::Use(replaced_); }
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

  void Heal() { healed_ = true; }
  int Failed() const { return failed_; }
  // The text a failed call's errno reads as in messages.
  std::string ErrorText() const { return std::strerror(error_); }

  int Open(const char* path, int flags, mode_t mode) override {
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (Fails(writing ? FileOp::OpenForWriting : FileOp::OpenForReading)) return -1;
    return real_.Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override { return real_.Read(fd, data, size); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Fails(FileOp::Write) ? -1 : real_.Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fails(FileOp::Fsync) ? -1 : real_.Fsync(fd); }
  int Close(int fd) override { return real_.Close(fd); }
  int Rename(const char* from, const char* to) override {
    return Fails(FileOp::Rename) ? -1 : real_.Rename(from, to);
  }
  int Link(const char* from, const char* to) override { return real_.Link(from, to); }
  int Unlink(const char* path) override { return Fails(FileOp::Unlink) ? -1 : real_.Unlink(path); }

 private:
  bool Fails(FileOp op) {
    if (healed_ || op != op_) return false;
    ++failed_;
    errno = error_;
    return true;
  }

  FileOp op_;
  int error_;
  engine::FileSystem* replaced_;
  engine::FileSystem& real_ = engine::FileSystem::Posix();
  bool healed_ = false;
  int failed_ = 0;
};

}  // namespace testing_support
