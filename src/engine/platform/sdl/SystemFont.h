#pragma once

#include <filesystem>
#include <string>

namespace engine::SystemFont {

// The face texts are drawn in: the machine's sans-serif face, bold where it has one, found through
// fontconfig once per process (its configuration decides which family that is). A face that is
// only a bitmap, or a file that is not there, counts as none.
struct Found {
  std::filesystem::path file;  // empty when there is none
  std::string problem;         // the one line to print when there is none
};
const Found& Sans();

}  // namespace engine::SystemFont
