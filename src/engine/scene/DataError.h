#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/PrintableText.h"

namespace engine {

// A designers' data file that cannot be used. The message names the file, the object and the field.
// Names and keys quoted from the data may hold any bytes; the message stays one printable line, and
// one of readable length: values are quoted through ShownValue, and past kMaxChars the line is cut
// and ends in " [cut]".
class DataError : public std::runtime_error {
 public:
  static constexpr std::size_t kMaxChars = 1000;

  explicit DataError(const std::string& message) : std::runtime_error(Line(message)) {}

 private:
  static std::string Line(const std::string& message) {
    std::string line = PrintableText(message);
    if (line.size() > kMaxChars) line.resize(kMaxChars), line += " [cut]";
    return line;
  }
};

}  // namespace engine
