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

  static Result<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                std::size_t maxBytes = DefaultMaxReadBytes);

  // True for the names our writes give their temporary files.
  static bool IsTemporaryName(std::string_view fileName);

  // Removes temporary files that a write interrupted by a crash left in `directory`. Meant for
  // start-up, while no write of this process is running; one process owns a data directory.
  // Returns how many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& directory);
};

}  // namespace engine
