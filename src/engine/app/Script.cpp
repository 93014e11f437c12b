/*
 * Turns script text into a list of checked commands, or into one error message that names the file
 * and, for a bad line, its number. LoadScript reads the bytes and hands them to ParseScript, which
 * cuts comments, splits each line into words and picks a branch by the first word. The first bad
 * line ends the parse and empties the command list, so a caller gets either commands or an error.
 */
#include "engine/app/Script.h"

#include <cmath>
#include <sstream>

#include "engine/app/RunOptions.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/PrintableText.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

template <class T>
bool Number(const std::string& s, T& out) {
  return ParseNumber(s, out);
}

// Both edges count as on screen. A NaN fails both comparisons, so it is refused.
bool IsFraction(float f) { return f >= 0.0f && f <= 1.0f; }

}  // namespace

// The cut is made before the escaping, so `maxBytes` counts bytes of `text` and the result can be
// longer: 40 bytes of 0xFF come out as 160 characters. The dots appear only when something was
// cut.
std::string Printable(std::string_view text, std::size_t maxBytes) {
  return PrintableText(text.substr(0, maxBytes)) + (text.size() > maxBytes ? "..." : "");
}

ParsedScript ParseScript(const std::string& text, const std::string& fileName) {
  ParsedScript result;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNo;
    // The cut ignores context, so typed text cannot hold a '#': `type a#b` types "a".
    const std::size_t hash = raw.find('#');
    const std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& message) {
      result.error = Printable(fileName, 200) + ":" + std::to_string(lineNo) + ": " + message;
      result.commands.clear();
      return result;
    };
    ScriptCommand c{};
    c.line = lineNo;
    const std::string& verb = w[0];
    if (verb == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      // The word count comes first, as w[1] does not exist on a bare `wait`.
      if (w.size() != 2 || !Number(w[1], c.seconds) || !std::isfinite(c.seconds) || c.seconds < 0)
        return fail("expected 'wait SECONDS'");
      // Counted in frames at up to the highest frame rate.
      if (c.seconds * MaxFps > static_cast<double>(MaxRunFrames))
        return fail("'wait " + Printable(w[1]) + "' is longer than a run can count");
    } else if (verb == "frames") {
      c.kind = ScriptCommand::Kind::Frames;
      // Zero is accepted; the player then goes straight on to the next command.
      if (w.size() != 2 || !Number(w[1], c.frames) || c.frames < 0) return fail("expected 'frames N'");
      if (c.frames > MaxRunFrames) return fail("'frames " + Printable(w[1]) + "' is more than a run can count");
    } else if (verb == "down" || verb == "move") {
      c.kind = verb == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Move;
      if (w.size() != 3 || !Number(w[1], c.point.x) || !Number(w[2], c.point.y) || !std::isfinite(c.point.x) ||
          !std::isfinite(c.point.y))
        return fail("expected '" + verb + " X Y' with X and Y as fractions of the screen");
      if (!IsFraction(c.point.x) || !IsFraction(c.point.y))
        return fail("'" + verb + " " + Printable(w[1]) + " " + Printable(w[2]) +
                    "' is off the screen: X and Y are fractions of it, from 0 to 1");
    } else if (verb == "up") {
      c.kind = ScriptCommand::Kind::Up;
      if (w.size() != 1) return fail("expected 'up'");
    } else if (verb == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      if (w.size() < 2 || w.size() > 3) return fail("expected 'tap NAME [K]'");
      c.name = w[1];
      // K stays 0 when it is left out, which means the first match.
      if (w.size() == 3 && (!Number(w[2], c.index) || c.index < 0)) return fail("expected 'tap NAME [K]' with K from 0");
    } else if (verb == "key") {
      c.kind = ScriptCommand::Kind::Key;
      if (w.size() != 2 || (w[1] != "escape" && w[1] != "f11" && w[1] != "m"))
        return fail("expected 'key escape', 'key f11' or 'key m'");
      c.name = w[1];
    } else if (verb == "focus") {
      c.kind = ScriptCommand::Kind::Focus;
      if (w.size() != 2 || (w[1] != "in" && w[1] != "out")) return fail("expected 'focus in' or 'focus out'");
      c.name = w[1];
    } else if (verb == "dump") {
      c.kind = ScriptCommand::Kind::Dump;
      if (w.size() != 2) return fail("expected 'dump FILE'");
      c.name = w[1];
    } else if (verb == "screenshot") {
      c.kind = ScriptCommand::Kind::Screenshot;
      if (w.size() != 2) return fail("expected 'screenshot FILE'");
      c.name = w[1];
    } else if (verb == "type") {
      c.kind = ScriptCommand::Kind::Type;
      // The text is cut from the line itself, as joining the words would lose inner spaces. In "
      // type  a  b " the text starts at 8 and ends at 11, giving the four characters "a  b".
      // Trimming '\r' keeps the line end of a CRLF file out of it.
      const std::size_t start = line.find_first_not_of(" \t\r", line.find("type") + 4);
      const std::size_t end = line.find_last_not_of(" \t\r");
      if (w.size() < 2 || start == std::string::npos) return fail("expected 'type TEXT'");
      c.name = line.substr(start, end + 1 - start);
    } else {
      return fail("unknown command '" + Printable(verb) + "'");
    }
    result.commands.push_back(std::move(c));
  }
  return result;
}

// Parsed lines count from 1, which leaves 0 free to mean none.
int FirstWindowOnlyLine(const std::vector<ScriptCommand>& script) {
  for (const ScriptCommand& c : script)
    if (c.kind == ScriptCommand::Kind::Screenshot) return c.line;
  return 0;
}

ParsedScript LoadScript(const std::filesystem::path& file) {
  const auto bytes = AtomicFile::Read(file, MaxScriptBytes);
  // A file that cannot be read reports through the same `error` field as a bad line, only without
  // a line number.
  if (!bytes) {
    ParsedScript r;
    r.error = Printable(file.string(), 200) + ": cannot be read: " + bytes.Error();
    return r;
  }
  return ParseScript(std::string(bytes->begin(), bytes->end()), file.string());
}

}  // namespace engine
