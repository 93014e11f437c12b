/*
 * Keeps a process-wide table of marker keys and puts back those a preference store lacks. Register
 * fills the table, and Recover walks it in key order, letting each entry's callback judge the
 * file's bytes. Recover sees only what was registered before it runs.
 */
#include "engine/storage/SaveMarkers.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

struct Marker {
  std::int32_t value = 0;
  std::string fileName;
  SaveMarkers::HoldsRecord holdsRecord;
};

std::map<std::string, Marker, std::less<>>& Markers() {
  static std::map<std::string, Marker, std::less<>> markers;
  return markers;
}

}  // namespace

void SaveMarkers::Register(std::string_view key, std::int32_t value, std::string_view fileName,
                           HoldsRecord holdsRecord) {
  Markers().insert_or_assign(std::string(key), Marker{value, std::string(fileName), std::move(holdsRecord)});
}

std::vector<std::string> SaveMarkers::Recover(const DataDirectory& directory, PreferenceStore& prefs) {
  std::vector<std::string> recovered;
  for (const auto& entry : Markers()) {
    const std::string& key = entry.first;
    const Marker& marker = entry.second;
    // A key that is present stays as it is, even when its value differs from the registered one.
    if (prefs.HasKey(key)) continue;
    const std::string_view name = marker.fileName;
    // The callback runs only after a successful read, because a failed Result has no bytes to
    // dereference.
    auto holds = [&](const Result<std::vector<std::uint8_t>>& bytes) { return bytes && marker.holdsRecord(*bytes); };
    const bool current = directory.Exists(name) && holds(directory.ReadBytes(name));
    // Tried only when the current file fails, so at most one of the two flags is true and the path
    // logged below is the right one.
    const bool previous = !current && directory.PreviousExists(name) && holds(directory.ReadPreviousBytes(name));
    if (!current && !previous) continue;
    const auto path = current ? directory.PathOf(name) : directory.PreviousPathOf(name);
    Log::Info("preference key '" + key + "' set again: '" + (path ? path->string() : std::string(name)) +
              "' holds its record");
    prefs.SetInt(key, marker.value);
    recovered.push_back(key);
  }
  return recovered;
}

}  // namespace engine
