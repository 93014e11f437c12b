#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/PrintableText.h"

namespace engine {

// A designers' data file that cannot be used. The message names the file, the object and the field.
// Names and keys quoted from the data may hold any bytes; the message stays one printable line.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

}  // namespace engine
