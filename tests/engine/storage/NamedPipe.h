#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace testing_support {

// A named pipe (FIFO) at `path`, where a file is expected.
inline bool MakeNamedPipe(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// Runs `use` (something that opens `pipe`) and says whether it came back within a few seconds on
// its own. One that blocks waiting for a writer is released by opening the pipe's other end, so a
// fault fails the test instead of hanging it.
template <class F>
bool ReturnsWithoutAWriter(const std::filesystem::path& pipe, F use) {
  auto done = std::async(std::launch::async, use);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return false;
}

}  // namespace testing_support
