#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the same
// directory, is flushed to the disk, and then renamed over the old file, so that after a crash at
// any point the file holds either its old or its new content, never a mix or nothing.
class AtomicFile {
 public:
  // Files larger than this are refused by default: every file the game keeps is tiny, and a huge
  // one is damage, not data.
  static constexpr std::size_t DefaultMaxReadBytes = 16u << 20;

  static Result<void> Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
  static Result<void> Write(const std::filesystem::path& file, std::string_view text);
  // A write after which `previous` holds what `file` held before it: the file's previous
  // generation, to fall back to should the new one be found damaged. When `file` is missing or
  // not a regular file, `previous` is left as it is. `previous` never holds a mix: it is replaced
  // by a rename too, before the new content replaces `file`.
  static Result<void> WriteKeepingPrevious(const std::filesystem::path& file,
                                           std::span<const std::uint8_t> bytes,
                                           const std::filesystem::path& previous);

  // Anything but a regular file (a directory, a named pipe, a device) is refused at once, without
  // waiting on it.
  static Result<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                std::size_t maxBytes = DefaultMaxReadBytes);

  // True for the names our writes give their temporary files.
  static bool IsTemporaryName(std::string_view fileName);

  // Removes temporary files that a write interrupted by a crash left in `directory`: those of
  // this process and of processes no longer running, never those of a process that may still be
  // writing. Meant for start-up, while no write of this process is running. Returns how many
  // were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& directory);

 private:
  static Result<void> Replace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                              const std::filesystem::path& previous);
};

}  // namespace engine
