#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The current engine's preference store: named 32-bit integers that survive the program. Every
// change is written to disk at once.
class Prefs {
 public:
  static bool HasKey(std::string_view key);
  // 0 (or `fallback`) when the key is absent.
  static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace engine
