#pragma once

#include <string>

namespace engine {

// A sound by name and how long one playing of it lasts at normal pitch. The output finds the
// sound itself by the name (a silent output only records it).
struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

}  // namespace engine
