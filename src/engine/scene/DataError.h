#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A designers' data file that cannot be used. The message names the file, the object and the field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
