// The preference file (engine::PreferenceStore): any bytes either parse or are refused with a
// reason, and whatever parses is written back and read again unchanged.
//
// The first byte picks how the rest is used: as the file itself; as a file body that gets a
// correct end line (count and CRC) appended, so that mutations reach the key lines past the
// checksum; or as keys and values to write and read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/storage/PreferenceStore.h"

namespace {

using Values = std::map<std::string, std::int32_t, std::less<>>;

std::uint32_t Crc32(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : text) {
    crc ^= ch;
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Whatever parsed must survive being written and read again.
void CheckRoundTrip(const Values& values) {
  const std::string text = engine::PreferenceStore::Serialize(values);
  Values again;
  std::string error;
  FUZZ_CHECK(engine::PreferenceStore::Parse(text, again, error), "a written preference file does not parse");
  FUZZ_CHECK(again == values, "a preference file read back differs from what was written");
}

void ParseText(std::string_view text) {
  Values values;
  std::string error;
  if (engine::PreferenceStore::Parse(text, values, error)) {
    CheckRoundTrip(values);
  } else {
    FUZZ_CHECK(!error.empty(), "a refused preference file gives no reason");
  }
}

// The body up to any end line it holds, closed by a correct end line.
std::string Seal(std::string_view body) {
  std::string text(body);
  if (const std::size_t end = text.find("\n#end "); end != std::string::npos) text.resize(end + 1);
  if (text.empty() || text.back() != '\n') text.push_back('\n');
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
  return text + "#end " + std::to_string(lines - 1) + " " + crc + "\n";
}

// Keys and values from the bytes: a length byte, the key, then four bytes of value.
Values ValuesFrom(std::string_view bytes) {
  Values values;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = static_cast<unsigned char>(bytes[i++]) % 32;
    if (bytes.size() - i < length + 4) break;
    std::string key(bytes.substr(i, length));
    i += length;
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + i, 4);
    i += 4;
    values[std::move(key)] = value;
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: ParseText(rest); break;
    case 1: ParseText(Seal(rest)); break;
    case 2: CheckRoundTrip(ValuesFrom(rest)); break;
  }
  return 0;
}
