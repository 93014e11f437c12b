#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named 32-bit integers kept across launches in one small file.
//
// Every change is written through at once with an atomic write, so a crash never loses what was
// stored before it. A file that cannot be read as a preference file leaves the store empty and
// logs exactly one error line naming it; the next change replaces it. A failed write logs an error
// line and keeps the new value in memory; the next change tries to write everything again.
//
// The file is text: a version line, one "key value" line per key (keys percent-encoded outside
// [A-Za-z0-9._-]), and an end line "#end <count> <crc>" with the key count and the CRC-32 of all
// lines before it.
class PreferenceStore {
 public:
  static constexpr std::string_view FileName = "prefs.dat";

  explicit PreferenceStore(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const std::map<std::string, std::int32_t, std::less<>>& All() const { return values; }

  const std::filesystem::path& File() const { return file; }
  // Why the file could not be loaded; empty when it loaded or did not exist.
  const std::string& LoadError() const { return loadError; }
  // Why the latest write failed; empty after a successful one.
  const std::string& WriteError() const { return writeError; }

  // The file format, exposed for the tools and the tests.
  static std::string Serialize(const std::map<std::string, std::int32_t, std::less<>>& values);
  // Returns false and sets `error` for anything that is not a complete, intact preference file.
  static bool Parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& values,
                    std::string& error);

 private:
  void WriteThrough();

  std::filesystem::path file;
  std::map<std::string, std::int32_t, std::less<>> values;
  std::string loadError;
  std::string writeError;
  bool unsaved = false;
};

}  // namespace engine
