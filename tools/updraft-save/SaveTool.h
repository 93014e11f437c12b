#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {

// The save-file inspector behind the updraft-save program: decodes and encodes save files and
// reads and changes preference keys. The program is main.cpp beside it; the rest is a library, so
// that its tests need no process.
class SaveTool {
 public:
  // Exit status: 0 done, 1 a file could not be written or a game is using the directory, 2 bad input
  // (one line on `err`).
  static constexpr int Done = 0;
  static constexpr int WriteFailed = 1;
  static constexpr int BadInput = 2;

  // `args` are the arguments after the program name.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static std::string Usage();
};

}  // namespace game
