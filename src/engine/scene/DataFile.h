#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {

// One designers' data file read as JSON. A parsed document takes up to about fifteen times its
// size in memory (more for lists of empty lists), so a file larger than the cap is refused before
// it is parsed: the whole shipped data is about a third of a megabyte, and a file at the cap still
// loads in a few tens of megabytes.
inline constexpr std::uintmax_t kMaxDataFileBytes = 2u << 20;

// Throws DataError naming the file when it cannot be read, is larger than the cap, or is not JSON.
nlohmann::json ReadDataFile(const std::filesystem::path& file);

}  // namespace engine
