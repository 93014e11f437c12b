#pragma once

#include <sys/types.h>

#include <cstddef>

namespace engine {

// The file-system calls that storage makes, with the POSIX calls' own contracts (a result of -1
// with errno set on failure). Every read and write of a save or preference file goes through
// Current(), which is the real POSIX file system unless a test has put one in its place to make
// chosen calls fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Link(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;

  // The calls storage makes now.
  static FileSystem& Current() { return *current_; }
  // The real one.
  static FileSystem& Posix();
  // Puts `replacement` (nullptr: the real one) in place of the current file system and returns
  // the one it replaced. For tests; not for use while another thread reads or writes files.
  static FileSystem* Use(FileSystem* replacement);

 private:
  static FileSystem* current_;
};

}  // namespace engine
