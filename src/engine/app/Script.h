#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A headless input script: one command a line, '#' starts a comment.
//   wait S | frames N | down X Y | move X Y | up | tap NAME [K] | key escape | dump FILE
// Screen points are fractions of the screen's width and height, origin top left.
struct ScriptCommand {
  enum class Kind { Wait, Frames, Down, Move, Up, Tap, Key, Dump };
  Kind kind;
  int line = 0;
  double seconds = 0;
  long long frames = 0;
  Vector2 point{};       // fractions
  std::string name;      // tap target or dump file
  int index = 0;         // tap: the K-th match
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "FILE:LINE: message" on the first bad line
};

ParsedScript ParseScript(const std::string& text, const std::string& fileName);
ParsedScript LoadScript(const std::filesystem::path& file);

}  // namespace engine
