#include "engine/scene/DataFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/scene/DataError.h"

namespace engine {
namespace {

std::string TooLarge(const std::filesystem::path& file, std::uintmax_t bytes) {
  return file.string() + ": " + (bytes ? std::to_string(bytes) + " bytes" : std::string("larger")) + ", more than the " +
         std::to_string(kMaxDataFileBytes >> 20) + " MiB a data file may hold";
}

}  // namespace

DataTree ReadDataFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxDataFileBytes) throw DataError(TooLarge(file, size));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot be read");
  // Read in pieces and never past the cap, so that a file that grows while it is read, or reports
  // no size, is held to the cap too.
  std::string text;
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxDataFileBytes) throw DataError(TooLarge(file, 0));
  }
  if (in.bad()) throw DataError(file.string() + ": cannot be read");
  return DataTree::Parse(text, file.string());
}

}  // namespace engine
