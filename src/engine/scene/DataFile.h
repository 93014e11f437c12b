#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/scene/DataTree.h"

namespace engine {

// One designers' data file read as JSON. A file larger than the cap is refused before it is read
// in full or parsed: the whole shipped data is about a third of a megabyte, and a file at the cap
// still parses in a few megabytes.
inline constexpr std::uintmax_t kMaxDataFileBytes = 2u << 20;

// Throws DataError naming the file when it cannot be read, is larger than the cap, or is not JSON
// (then with the line and column of the fault).
DataTree ReadDataFile(const std::filesystem::path& file);

}  // namespace engine
