#pragma once

#include <filesystem>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An input script: one command a line, '#' starts a comment.
//   wait S | frames N | down X Y | move X Y | up | tap NAME [K] | key escape | key f11 | key m |
//   focus out | focus in | dump FILE | screenshot FILE (window build only: a PNG of what the window
//   shows) | type TEXT
// `key f11` asks for fullscreen on or off as the key does, `key m` mutes or unmutes; `focus out` and `focus in` are the window
// losing and regaining the focus, as when the player turns to another window and back.
// `type` takes the rest of the line (inner spaces kept) and types it into the focused input field, or
// the only active one, with the next frame (as a keyboard types).
// Screen points are fractions of the screen's width and height, origin top left.
struct ScriptCommand {
  enum class Kind { Wait, Frames, Down, Move, Up, Tap, Key, Focus, Dump, Screenshot, Type };
  Kind kind;
  int line = 0;
  double seconds = 0;
  long long frames = 0;
  Vector2 point{};       // fractions
  std::string name;      // tap target, key ("escape", "f11", "m"), focus (in or out), dump or screenshot file, typed text
  int index = 0;         // tap: the K-th match
};

// A script is text of a few lines; a larger file is not one.
inline constexpr std::size_t MaxScriptBytes = 1u << 20;

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "FILE:LINE: message" on the first bad line
};

// Every value is checked here, before the run: waits and frame counts that a run can count, screen
// points inside the screen (0 to 1). Error lines show bytes outside printable ASCII as \xNN.
ParsedScript ParseScript(const std::string& text, const std::string& fileName);
// The first line of `script` that only the window build can carry out (a screenshot), or 0.
int FirstWindowOnlyLine(const std::vector<ScriptCommand>& script);

// Only a regular file of at most MaxScriptBytes is read.
ParsedScript LoadScript(const std::filesystem::path& file);

// `text` with every byte outside printable ASCII written as \xNN, and cut after `maxBytes` bytes.
std::string Printable(std::string_view text, std::size_t maxBytes = 40);

}  // namespace engine
