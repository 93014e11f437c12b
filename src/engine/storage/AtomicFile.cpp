#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

FileSystem& Fs() { return FileSystem::Current(); }

// Temporary names are ".<target>.<pid>-<n>.updraft-tmp": hidden, tied to their target, and
// recognisable by the suffix alone.
constexpr std::string_view kTemporarySuffix = ".updraft-tmp";

std::string ErrnoText(int error) { return std::string(std::strerror(error)); }

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  std::filesystem::path directory = file.parent_path();
  return directory.empty() ? std::filesystem::path(".") : directory;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + std::string(kTemporarySuffix);
  return DirectoryOf(file) / name;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t written = Fs().Write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a directory; the new content
// is in place by then either way, so a failure here is not reported as a failed write.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = Fs().Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  Fs().Fsync(fd);
  Fs().Close(fd);
}

// Opens a fresh temporary file beside `file` for writing; -1 with errno set when none can be made.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    try {
      temporary = TemporaryPathFor(file);
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      return -1;
    }
    const int fd = Fs().Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes what `file` holds now also the content of `previous`, replacing that in one rename. A hard
// link costs no copy; where the file system has none, the bytes are copied. Keeping the previous
// generation is insurance, not part of the write: when it cannot be done, the write goes on.
void KeepAsPrevious(const std::filesystem::path& file, const std::filesystem::path& previous) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  std::filesystem::path temporary;
  bool linked = false;
  for (int attempt = 0; attempt < 8 && !linked; ++attempt) {
    try {
      temporary = TemporaryPathFor(previous);
    } catch (const std::bad_alloc&) {
      return;
    }
    if (Fs().Link(file.c_str(), temporary.c_str()) == 0) {
      linked = true;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!linked) {
    auto bytes = AtomicFile::Read(file);
    if (!bytes) return;
    const int fd = CreateTemporary(previous, temporary);
    if (fd < 0) return;
    int error = 0;
    const bool ok = WriteAll(fd, bytes->data(), bytes->size(), error) && Fs().Fsync(fd) == 0;
    if (Fs().Close(fd) != 0 || !ok) {
      Fs().Unlink(temporary.c_str());
      return;
    }
  }
  if (Fs().Rename(temporary.c_str(), previous.c_str()) != 0) Fs().Unlink(temporary.c_str());
}

// True when the temporary's name carries the id of another process that is still running: its
// write may be in progress (the game and the save tool may share a directory).
bool WriterStillRuns(std::string_view name) {
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view id = name.substr(dot + 1);
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), pid);
  if (ec != std::errc() || end == id.data() || pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

Result<void> AtomicFile::Write(const std::filesystem::path& file, std::string_view text) {
  return Write(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void> AtomicFile::Write(const std::filesystem::path& file,
                               std::span<const std::uint8_t> bytes) {
  return Replace(file, bytes, {});
}

Result<void> AtomicFile::WriteKeepingPrevious(const std::filesystem::path& file,
                                              std::span<const std::uint8_t> bytes,
                                              const std::filesystem::path& previous) {
  return Replace(file, bytes, previous);
}

Result<void> AtomicFile::Replace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                 const std::filesystem::path& previous) {
  if (file.filename().empty()) return Result<void>::Failure("no file name in '" + file.string() + "'");
  std::filesystem::path temporary;
  const int fd = CreateTemporary(file, temporary);
  if (fd < 0) {
    return Result<void>::Failure("cannot write '" + file.string() + "': no temporary file in '" +
                                 DirectoryOf(file).string() + "': " + ErrnoText(errno));
  }

  int error = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
  if (ok && Fs().Fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  if (Fs().Close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && !previous.empty()) KeepAsPrevious(file, previous);
  if (ok && Fs().Rename(temporary.c_str(), file.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    Fs().Unlink(temporary.c_str());
    return Result<void>::Failure("cannot write '" + file.string() + "': " + ErrnoText(error));
  }
  SyncDirectory(DirectoryOf(file));
  return Result<void>::Success();
}

Result<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& file,
                                                   std::size_t maxBytes) {
  using R = Result<std::vector<std::uint8_t>>;
  // Without O_NONBLOCK a named pipe in the file's place would block the open until some other
  // process opened it for writing, before the type check below could refuse it.
  const int fd = Fs().Open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return R::Failure("cannot open '" + file.string() + "': " + ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    Fs().Close(fd);
    return R::Failure("cannot inspect '" + file.string() + "': " + ErrnoText(error));
  }
  if (!S_ISREG(info.st_mode)) {
    Fs().Close(fd);
    return R::Failure("'" + file.string() + "' is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    Fs().Close(fd);
    return R::Failure("'" + file.string() + "' is too large (" + std::to_string(info.st_size) +
                      " bytes, at most " + std::to_string(maxBytes) + " expected)");
  }

  // The size from fstat is only a hint: the loop reads to the end, and a file that grew past
  // the limit meanwhile is refused like one that was too large from the start.
  std::vector<std::uint8_t> bytes;
  std::size_t done = 0;
  try {
    bytes.resize(std::min(maxBytes, static_cast<std::size_t>(info.st_size)) + 1);
    while (true) {
      if (done == bytes.size()) {
        if (done > maxBytes) break;
        bytes.resize(std::min(maxBytes + 1, done * 2 + 4096));
      }
      const ssize_t got = Fs().Read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        Fs().Close(fd);
        return R::Failure("cannot read '" + file.string() + "': " + ErrnoText(error));
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
  } catch (const std::bad_alloc&) {
    Fs().Close(fd);
    return R::Failure("out of memory reading '" + file.string() + "'");
  }
  Fs().Close(fd);
  if (done > maxBytes) {
    return R::Failure("'" + file.string() + "' is too large (more than " +
                      std::to_string(maxBytes) + " bytes)");
  }
  bytes.resize(done);
  return bytes;
}

bool AtomicFile::IsTemporaryName(std::string_view fileName) {
  return fileName.size() > kTemporarySuffix.size() + 1 && fileName.front() == '.' &&
         fileName.ends_with(kTemporarySuffix);
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& directory) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  if (ec) return 0;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& path = it->path();
    if (!IsTemporaryName(path.filename().string())) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (WriterStillRuns(path.filename().string())) continue;
    std::error_code removeError;
    if (std::filesystem::remove(path, removeError)) ++removed;
  }
  return removed;
}

}  // namespace engine
