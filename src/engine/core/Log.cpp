#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kMaxRememberedErrors = 256;
constexpr std::string_view kCutMark = " [cut]";

struct LogState {
  std::mutex mutex;  // lines may come from any thread
  bool echo = true;
  std::filesystem::path path;
  int fd = -1;
  std::size_t written = 0;
  std::size_t maxBytes = 0;
  std::vector<std::string> errors;
};

LogState& State() {
  static LogState state;
  return state;
}

// Opens the log file for appending, or -1. Never waits on what is in the file's place (a named
// pipe would block an ordinary open until a reader came) and writes into nothing but a regular
// file.
int OpenLogFile(const std::filesystem::path& path, bool truncate, std::string& problem) {
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (truncate ? O_TRUNC : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    problem = "not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Writes the pieces as one line, without building it in memory (a line can repeat every step).
void WriteAll(int fd, std::initializer_list<std::string_view> pieces) {
  iovec parts[8];
  int count = 0;
  std::size_t total = 0;
  for (std::string_view piece : pieces) {
    parts[count++] = {const_cast<char*>(piece.data()), piece.size()};
    total += piece.size();
  }
  ssize_t done = ::writev(fd, parts, count);
  while (done < 0 && errno == EINTR) done = ::writev(fd, parts, count);
  if (done < 0 || static_cast<std::size_t>(done) == total) return;
  // Cut short (a full disk, a signal): the rest, piece by piece.
  std::size_t skip = static_cast<std::size_t>(done);
  for (std::string_view piece : pieces) {
    if (skip >= piece.size()) {
      skip -= piece.size();
      continue;
    }
    piece.remove_prefix(skip);
    skip = 0;
    while (!piece.empty()) {
      const ssize_t wrote = ::write(fd, piece.data(), piece.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return;
      piece.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
}

// Moves a full file to updraft.log.1 (replacing an older one) and begins a fresh one.
void RotateIfFull(LogState& s, std::size_t incoming) {
  if (s.fd < 0 || s.written + incoming <= s.maxBytes) return;
  ::close(s.fd);
  std::error_code ec;
  std::filesystem::path old = s.path;
  old += ".1";
  std::filesystem::rename(s.path, old, ec);
  std::string problem;
  s.fd = OpenLogFile(s.path, true, problem);
  s.written = 0;
}

void Write(LogState& s, std::string_view level, std::string_view line) {
  if (s.echo) std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
                           static_cast<int>(line.size()), line.data());
  if (s.fd < 0) return;
  // "[level] line\n". A line longer than the whole file may hold keeps its beginning and says it
  // was cut.
  const std::size_t frame = level.size() + 4;
  if (s.maxBytes < frame + kCutMark.size()) return;
  const std::size_t room = s.maxBytes - frame;
  const bool cut = line.size() > room;
  if (cut) line = line.substr(0, room - kCutMark.size());
  const std::size_t size = frame + line.size() + (cut ? kCutMark.size() : 0);
  RotateIfFull(s, size);
  if (s.fd < 0) return;
  WriteAll(s.fd, {"[", level, "] ", line, cut ? kCutMark : std::string_view{}, "\n"});
  s.written += size;
}

}  // namespace

void Log::Info(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  Write(s, "info", line);
}

void Log::Error(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.errors.size() < kMaxRememberedErrors) s.errors.emplace_back(line);
  Write(s, "error", line);
}

void Log::OpenFile(const std::filesystem::path& directory, std::size_t maxBytes) {
  LogState& s = State();
  std::string problem;
  {
    std::lock_guard lock(s.mutex);
    if (s.fd >= 0) ::close(s.fd);
    s.path = directory / "updraft.log";
    s.maxBytes = maxBytes;
    s.fd = OpenLogFile(s.path, false, problem);
    struct stat info {};
    s.written = s.fd >= 0 && ::fstat(s.fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
  }
  if (s.fd < 0) Error("log file '" + s.path.string() + "' cannot be written (" + problem + "): logging to stderr only");
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

const std::vector<std::string>& Log::ErrorLines() { return State().errors; }

void Log::ClearErrorLines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.errors.clear();
}

}  // namespace engine
