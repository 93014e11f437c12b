/*
 * Forwards storage's file calls to POSIX and keeps the pointer through which they can be
 * redirected. The replacement is borrowed, so it must outlive its use.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace engine {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t Read(int fd, void* data, std::size_t size) override { return ::read(fd, data, size); }
  ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
  int Link(const char* from, const char* to) override { return ::link(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
};

PosixFileSystem posix;

}  // namespace

// An address constant, so it is set before dynamic initialization runs.
FileSystem* FileSystem::current_ = &posix;

FileSystem& FileSystem::Posix() { return posix; }

FileSystem* FileSystem::Use(FileSystem* replacement) {
  FileSystem* replaced = current_;
  // current_ is never left null, since Current() dereferences it unchecked. Passing the returned
  // pointer back restores the earlier state.
  current_ = replacement != nullptr ? replacement : &posix;
  return replaced;
}

}  // namespace engine
