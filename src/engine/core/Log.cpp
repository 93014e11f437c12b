#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kMaxRememberedErrors = 256;

struct LogState {
  bool echo = true;
  std::filesystem::path path;
  std::ofstream file;
  std::size_t written = 0;
  std::size_t maxBytes = 0;
  std::vector<std::string> errors;
};

LogState& State() {
  static LogState state;
  return state;
}

void RotateIfFull(LogState& s, std::size_t incoming) {
  if (!s.file.is_open() || s.written + incoming <= s.maxBytes) return;
  s.file.close();
  std::error_code ec;
  std::filesystem::path old = s.path;
  old += ".1";
  std::filesystem::rename(s.path, old, ec);
  s.file.open(s.path, std::ios::out | std::ios::trunc);
  s.written = 0;
}

void Write(std::string_view level, std::string_view line) {
  LogState& s = State();
  if (s.echo) std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
                           static_cast<int>(line.size()), line.data());
  const std::size_t size = level.size() + line.size() + 4;
  RotateIfFull(s, size);
  if (s.file.is_open()) {
    s.file << '[' << level << "] " << line << '\n';
    s.file.flush();
    s.written += size;
  }
}

}  // namespace

void Log::Info(std::string_view line) { Write("info", line); }

void Log::Error(std::string_view line) {
  LogState& s = State();
  if (s.errors.size() < kMaxRememberedErrors) s.errors.emplace_back(line);
  Write("error", line);
}

void Log::OpenFile(const std::filesystem::path& directory, std::size_t maxBytes) {
  LogState& s = State();
  CloseFile();
  s.path = directory / "updraft.log";
  s.maxBytes = maxBytes;
  s.file.open(s.path, std::ios::out | std::ios::app);
  std::error_code ec;
  s.written = s.file.is_open() ? static_cast<std::size_t>(std::filesystem::file_size(s.path, ec)) : 0;
  if (ec) s.written = 0;
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

const std::vector<std::string>& Log::ErrorLines() { return State().errors; }

void Log::ClearErrorLines() { State().errors.clear(); }

}  // namespace engine
