#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataDirectory;
class PreferenceStore;

// Preference keys that only say that a save file has been written: their readers read the file
// only while the key is there. When the preference store cannot vouch for its keys (it did not
// load its intact current file, see PreferenceStore::MarkersKnown), a missing marker is no proof
// that its file was never written, and a run that believed it would start over and overwrite the
// player's record. So the markers are found again from the files: a file that holds its record
// sets its marker once more.
class SaveMarkers {
 public:
  // Whether the bytes of a file hold its record, intact (or as a newer version of the game wrote
  // it): a file that vouches for its marker.
  using HoldsRecord = std::function<bool(std::span<const std::uint8_t>)>;

  // Registers `key`, set to `value`, as the marker of `fileName` (a game file name, "/name").
  // Registering a key again replaces what it marks. For start-up, before any engine runs.
  static void Register(std::string_view key, std::int32_t value, std::string_view fileName, HoldsRecord holdsRecord);

  // Sets every registered marker that `prefs` lacks and whose file in `directory`, or that file's
  // previous generation, holds its record, with one line each; returns the keys it set. Setting a
  // key writes it as any change does (not when the store's writes are held).
  static std::vector<std::string> Recover(const DataDirectory& directory, PreferenceStore& prefs);
};

}  // namespace engine
