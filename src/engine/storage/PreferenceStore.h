#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named 32-bit integers kept across launches in one small file.
//
// Every change is written through at once with an atomic write, so a crash never loses what was
// stored before it. Each write keeps the file's previous good generation beside it
// ("prefs.dat.prev"), and that generation never lacks a key the new one holds: a key a write adds
// joins the previous generation too, with its value, so a fallback never loses a marker key. A
// current file that cannot be used is replaced, on load, by that generation, with one error line
// naming both:
// - a damaged file (not a preference file, cut short, a named pipe) is replaced by the next change;
//   with no usable previous generation the store starts empty;
// - a file that cannot be read at all (a directory in its place, no permission, a read error) or
//   that comes from a newer version of the game is never replaced: no change is written this run
//   (each stays in memory), and without a usable previous generation the store starts empty.
// Whenever the store does not hold the intact current file (or there was no file at all), its
// keys may lack markers the files beside it could vouch for: MarkersKnown() is false.
// A failed write logs an error line and keeps the new value in memory; the next change tries to
// write everything again.
//
// The file is text: a version line, one "key value" line per key (keys percent-encoded outside
// [A-Za-z0-9._-]), and an end line "#end <count> <crc>" with the key count and the CRC-32 of all
// lines before it.
class PreferenceStore {
 public:
  static constexpr std::string_view FileName = "prefs.dat";
  static constexpr std::string_view PreviousSuffix = ".prev";

  enum class LoadState {
    Absent,          // neither generation exists: a first launch
    Loaded,          // from the current file
    LoadedPrevious,  // the current file was missing or damaged; from the previous generation
    Damaged,         // nothing usable; changes replace the damaged file
    Unreadable,      // the current file (or, with none, the previous one) could not be read; from
                     // the previous generation when it could be; changes are not written
    Newer,           // the current file comes from a newer version of the game; from the previous
                     // generation when it could be; changes are not written
  };

  explicit PreferenceStore(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  void DeleteKey(std::string_view key);
  // Also drops the previous generation, so that a reset cannot come back.
  void DeleteAll();
  const std::map<std::string, std::int32_t, std::less<>>& All() const { return values_; }

  const std::filesystem::path& File() const { return file_; }
  std::filesystem::path PreviousFile() const { return file_.string() + std::string(PreviousSuffix); }
  LoadState State() const { return state_; }
  // The keys came from the previous generation.
  bool FromPrevious() const { return fromPrevious_; }
  // False when something was there that the store cannot stand for: no generation could be used,
  // or the current file could not be read or comes from a newer version.
  bool Trusted() const {
    return state_ == LoadState::Absent || state_ == LoadState::Loaded || state_ == LoadState::LoadedPrevious;
  }
  // The keys are those of the intact current file, or no file was there at all: a marker key that
  // is absent was never written. Otherwise a marker may be missing although its file is there,
  // and the owner of the markers finds them from the files (engine::SaveMarkers).
  bool MarkersKnown() const { return state_ == LoadState::Absent || state_ == LoadState::Loaded; }
  // No change is written this run, as loading found (Unreadable, Newer).
  bool WritesHeldByLoad() const { return state_ == LoadState::Unreadable || state_ == LoadState::Newer; }
  // Why the current file (or, for Damaged with no current file, the previous one) was not used;
  // empty when the current file loaded or none existed.
  const std::string& LoadError() const { return loadError_; }
  // Why the latest write failed or was not made; empty after a successful one.
  const std::string& WriteError() const { return writeError_; }

  // From now on no change is written (each stays in memory) and the files are left as they are:
  // for a run that must not touch the store, such as one whose data directory another process has.
  void HoldWrites(std::string reason);

  // The file format, exposed for the tools and the tests.
  static std::string Serialize(const std::map<std::string, std::int32_t, std::less<>>& values);
  // Returns false and sets `error` for anything that is not a complete, intact preference file.
  static bool Parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& values,
                    std::string& error);

 private:
  enum class Generation { Missing, Good, Damaged, Unreadable, Newer };
  Generation ReadGeneration(const std::filesystem::path& file, std::map<std::string, std::int32_t, std::less<>>& values,
                            std::string& error) const;
  // What identifies the file on disk: device, inode, size and change time; zeros when missing.
  struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp StampOfFile() const;
  void WriteThrough();

  std::filesystem::path file_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  LoadState state_ = LoadState::Absent;
  bool fromPrevious_ = false;
  // The file on disk is the store's latest good generation, fit to become the previous one.
  bool currentIntact_ = false;
  std::string loadError_;
  std::string writeError_;
  bool unsaved_ = false;
  std::string heldBecause_;
  // The file as this store last loaded or wrote it. A change that sets a value it already holds
  // still writes when the file is no longer that one (removed, damaged or replaced meanwhile), so
  // that what the store holds is on disk again.
  // Unset while the file is not known to hold the store (a fallback, damage).
  std::optional<FileStamp> written_;
};

}  // namespace engine
