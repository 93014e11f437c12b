/*
 * Keeps named integers in memory and in a small checksummed text file that is rewritten whole
 * whenever a change is saved. The constructor fills the map from the current file, or from the
 * previous generation when the current one does not parse. The setters then change the map first
 * and call WriteThrough, which either writes or records why it could not. The load state and a
 * hold reason can block writing, while currentIntact_ and written_ carry what is known of the file
 * on disk from one call to the next. Serialize and Parse are inverses and must change together.
 */
#include "engine/storage/PreferenceStore.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

constexpr std::string_view kHeaderLine = "updraft-preferences 1";
// Kept apart from the full header so that Parse can report another version differently from a file
// of another kind.
constexpr std::string_view kHeaderPrefix = "updraft-preferences ";
// '#' is never part of an encoded key, so no key line can be taken for the end line.
constexpr std::string_view kEndPrefix = "#end ";
// Limit on reading: a regular file of more than 1048576 bytes is classed as damaged, not
// unreadable.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// The standard reflected CRC-32, as in zlib: "123456789" gives cbf43926. The table is built once,
// on the first call.
std::uint32_t Crc32(std::string_view text) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : text) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

bool IsPlainKeyChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// Escapes each byte outside the plain set as two upper-case hex digits, so "a b" becomes "a%20b".
// Spaces and newlines in a key therefore cannot break the line format, and an empty key is simply
// written as nothing before the space.
std::string EncodeKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : key) {
    if (IsPlainKeyChar(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Refuses raw bytes that EncodeKey would have escaped. On failure, key holds the part decoded so
// far.
bool DecodeKey(std::string_view encoded, std::string& key) {
  key.clear();
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(encoded[i]);
    if (c == '%') {
      // Both digits must exist: "%41" has size 3 and passes at i = 0, while "%4" has size 2 and is
      // refused.
      if (i + 2 >= encoded.size()) return false;
      const int high = HexValue(encoded[i + 1]);
      const int low = HexValue(encoded[i + 2]);
      if (high < 0 || low < 0) return false;
      key.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (IsPlainKeyChar(c)) {
      key.push_back(static_cast<char>(c));
    } else {
      return false;
    }
  }
  return true;
}

// Succeeds only if the number uses up the whole text: "12x" stops at the x and is refused, as are
// a leading plus sign, spaces and values out of range for Int.
template <class Int>
bool ParseDecimal(std::string_view text, Int& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string currentError;
  const Generation current = ReadGeneration(file_, values_, currentError);
  if (current == Generation::Good) {
    state_ = LoadState::Loaded;
    currentIntact_ = true;
    written_ = StampOfFile();
    return;
  }
  // A failed parse leaves the entries it read before the fault, and these must not mix with the
  // previous generation or survive into an empty start.
  values_.clear();
  std::string previousError;
  const Generation previous = ReadGeneration(PreviousFile(), values_, previousError);
  if (previous == Generation::Good) {
    state_ = LoadState::LoadedPrevious;
    Log::Error("preference file '" + file_.string() + "' is " +
               (current == Generation::Missing ? std::string("missing") : "damaged (" + currentError + ")") +
               "; using its previous generation '" + PreviousFile().string() + "'");
    return;
  }
  values_.clear();
  if (current == Generation::Missing && previous == Generation::Missing) {
    // The empty stamp is also what StampOfFile returns for a missing file, so deleting an absent
    // key from a new store creates no file.
    written_ = FileStamp{};
    return;
  }
  // Unreadable blocks later writes, since good data may still be there. A damaged current file
  // gives Damaged even if the previous generation is unreadable, and writing goes on.
  const bool unreadable = current == Generation::Unreadable ||
                          (current == Generation::Missing && previous == Generation::Unreadable);
  state_ = unreadable ? LoadState::Unreadable : LoadState::Damaged;
  loadError_ = current == Generation::Missing ? previousError : currentError;
  std::string line = "preference file '" + file_.string() + "' is " + (unreadable ? "unreadable" : "damaged");
  if (previous != Generation::Missing) line += " and so is its previous generation '" + PreviousFile().string() + "'";
  line += unreadable ? ", starting empty and writing no changes: " : ", starting empty: ";
  Log::Error(line + loadError_);
}

PreferenceStore::Generation PreferenceStore::ReadGeneration(const std::filesystem::path& file,
                                                            std::map<std::string, std::int32_t, std::less<>>& values,
                                                            std::string& error) const {
  std::error_code ec;
  // Looks at a link itself, not its target, so a dangling link does not count as Missing.
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
  if (!std::filesystem::exists(status)) return Generation::Missing;
  if (std::filesystem::is_directory(status)) {
    error = "'" + file.string() + "' is a directory";
    return Generation::Unreadable;
  }
  const bool regular = std::filesystem::is_regular_file(std::filesystem::status(file, ec));
  const bool tooLarge = regular && std::filesystem::file_size(file, ec) > kMaxFileBytes;
  auto bytes = AtomicFile::Read(file, kMaxFileBytes);
  if (!bytes) {
    error = bytes.Error();
    // A regular file that does not read is out of reach, not proven damaged; anything else in
    // its place (a pipe, a device) or a huge file is damage.
    return regular && !tooLarge ? Generation::Unreadable : Generation::Damaged;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return Parse(text, values, error) ? Generation::Good : Generation::Damaged;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  const auto it = values_.find(key);
  // An equal value is skipped only if nothing is waiting to be saved and the file is still the one
  // last read or written. If it was replaced or removed meanwhile, setting the same value writes
  // it again.
  if (it != values_.end() && it->second == value && !unsaved_ && StampOfFile() == written_) return;
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  WriteThrough();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Even an absent key leads to a write when an earlier change is unsaved or the file has changed
  // on disk.
  if (it == values_.end() && !unsaved_ && StampOfFile() == written_) return;
  if (it != values_.end()) values_.erase(it);
  WriteThrough();
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  // The previous generation goes too, or a later load could bring the deleted values back from it.
  // Clearing currentIntact_ stops WriteThrough from keeping the old current file as a new previous
  // one. While writes are blocked, both files stay.
  if (state_ != LoadState::Unreadable && heldBecause_.empty()) {
    FileSystem::Current().Unlink(PreviousFile().c_str());
    currentIntact_ = false;
  }
  WriteThrough();
}

// Parses into a local map, so values_ is untouched. The price is a full read of the file before a
// write that keeps it.
bool PreferenceStore::CurrentStillIntact() const {
  // The file may have been damaged or replaced since this store wrote it: only an intact
  // preference file may become the previous generation, never what damaged it.
  std::map<std::string, std::int32_t, std::less<>> values;
  std::string error;
  return ReadGeneration(file_, values, error) == Generation::Good;
}

// An empty reason lifts the hold but writes nothing by itself; unsaved_ makes the next SetInt or
// DeleteKey write even if it changes nothing.
void PreferenceStore::HoldWrites(std::string reason) { heldBecause_ = std::move(reason); }

// Writes the whole map, not one change, so a success also saves whatever earlier calls failed to
// save. When blocked or failed, the new values stay in memory with unsaved_ set.
void PreferenceStore::WriteThrough() {
  if (!heldBecause_.empty()) {
    unsaved_ = true;
    writeError_ = "preference file '" + file_.string() + "' left as it is: " + heldBecause_;
    Storage::ReportNotKept(writeError_);
    return;
  }
  if (state_ == LoadState::Unreadable) {
    unsaved_ = true;
    writeError_ = "preference file '" + file_.string() + "' could not be read, so it is not replaced";
    Storage::ReportNotKept(writeError_);
    return;
  }
  const std::string text = Serialize(values_);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The file on disk is read again only if it was believed intact. Otherwise the plain write is
  // used, which is not given the previous generation's path, so a damaged file does not take the
  // place of a good older one.
  const auto written = currentIntact_ && CurrentStillIntact() ? AtomicFile::WriteKeepingPrevious(file_, bytes, PreviousFile())
                                                              : AtomicFile::Write(file_, bytes);
  unsaved_ = !written.Ok();
  writeError_ = written.Error();
  if (unsaved_) {
    Log::Error("preference file '" + file_.string() + "' not saved: " + writeError_);
    Storage::ReportNotKept("preference file '" + file_.string() + "' not saved: " + writeError_);
  } else {
    currentIntact_ = true;
    written_ = StampOfFile();
  }
}

// Identifies the file by device, inode, size and change time. Change time is used because, unlike
// modification time, programs cannot simply set it back.
PreferenceStore::FileStamp PreferenceStore::StampOfFile() const {
  struct stat info {};
  if (::stat(file_.c_str(), &info) != 0) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_ctim.tv_sec),
          static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

// For one key "a b" with value 3 the lines are the header, "a%20b 3" and "#end 1 " with the
// checksum. The map is sorted, so equal contents give equal bytes.
std::string PreferenceStore::Serialize(
    const std::map<std::string, std::int32_t, std::less<>>& values) {
  std::string body(kHeaderLine);
  body.push_back('\n');
  for (const auto& [key, value] : values) {
    body += EncodeKey(key);
    body.push_back(' ');
    body += std::to_string(value);
    body.push_back('\n');
  }
  char crc[9];
  // Zero padding matters, as Parse insists on exactly eight digits. The checksum covers everything
  // before the end line, newlines included.
  std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
  body += std::string(kEndPrefix) + std::to_string(values.size()) + " " + crc + "\n";
  return body;
}

// On failure, values may hold the keys read so far, so the caller has to clear it.
bool PreferenceStore::Parse(std::string_view text,
                            std::map<std::string, std::int32_t, std::less<>>& values,
                            std::string& error) {
  values.clear();
  std::size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    const std::size_t end = text.find('\n', pos);
    // A last line without its newline counts as missing, which exposes a file cut off within the
    // end line.
    if (end == std::string_view::npos) return false;
    line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };

  std::string_view line;
  if (!nextLine(line) || !line.starts_with(kHeaderPrefix)) {
    error = "not a preference file";
    return false;
  }
  if (line != kHeaderLine) {
    error = "unsupported preference file version '" + std::string(line.substr(kHeaderPrefix.size())) + "'";
    return false;
  }
  while (true) {
    // Marks where the line begins, so that the checksum can be taken over the same bytes Serialize
    // used.
    const std::size_t lineStart = pos;
    if (!nextLine(line)) {
      error = "truncated: no end line";
      return false;
    }
    if (line.starts_with(kEndPrefix)) {
      const std::string_view rest = line.substr(kEndPrefix.size());
      const std::size_t space = rest.find(' ');
      std::size_t count = 0;
      std::uint32_t crc = 0;
      // For "1 0a1b2c3d" the space is at 1 and 10 - 1 - 1 = 8. This length check also keeps the
      // fixed eight-character range below within the text.
      if (space == std::string_view::npos || !ParseDecimal(rest.substr(0, space), count) ||
          rest.size() - space - 1 != 8) {
        error = "malformed end line";
        return false;
      }
      const std::string_view crcText = rest.substr(space + 1);
      const auto [end, ec] = std::from_chars(crcText.data(), crcText.data() + 8, crc, 16);
      if (ec != std::errc() || end != crcText.data() + 8) {
        error = "malformed end line";
        return false;
      }
      if (count != values.size()) {
        error = "end line counts " + std::to_string(count) + " keys, file holds " +
                std::to_string(values.size());
        return false;
      }
      if (crc != Crc32(text.substr(0, lineStart))) {
        error = "checksum mismatch";
        return false;
      }
      if (pos != text.size()) {
        error = "unexpected data after the end line";
        return false;
      }
      return true;
    }
    // Encoded keys hold no space, so a line with two spaces fails in DecodeKey.
    const std::size_t space = line.rfind(' ');
    std::string key;
    std::int32_t value = 0;
    if (space == std::string_view::npos || !DecodeKey(line.substr(0, space), key) ||
        !ParseDecimal(line.substr(space + 1), value)) {
      error = "malformed line " + std::to_string(values.size() + 2);
      return false;
    }
    // Compares decoded keys, so "A" and "%41" count as the same key.
    if (!values.emplace(std::move(key), value).second) {
      error = "key on line " + std::to_string(values.size() + 2) + " appears twice";
      return false;
    }
  }
}

}  // namespace engine
