// The headless script parser (engine::ParseScript): any text either gives commands or one error
// line of printable text naming the file and line, never both, and every command it gives holds
// values a run can use: lengths it can count, points on the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"

// Parses the bytes as a script named fuzz.txt, then takes one of two paths: a refusal has its
// error text checked and ends there, while an accepted script has its commands walked once in
// order, each checked by its kind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const engine::ParsedScript parsed = engine::ParseScript(text, "fuzz.txt");
  if (!parsed.error.empty()) {
    FUZZ_CHECK(parsed.commands.empty(), "a refused script still gives commands");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    FUZZ_CHECK(parsed.error.rfind("fuzz.txt:", 0) == 0, "the error line does not name the file");
    // Read as unsigned, bytes from 0x80 up fail the upper bound instead of turning negative; a
    // line break (0x0A) fails the lower one.
    for (const unsigned char ch : parsed.error)
      FUZZ_CHECK(ch >= 0x20 && ch < 0x7F, "the error is not one line of printable text");
    return 0;
  }
  int lastLine = 0;
  for (const engine::ScriptCommand& c : parsed.commands) {
    FUZZ_CHECK(c.line > lastLine, "commands out of line order");
    lastLine = c.line;
    using Kind = engine::ScriptCommand::Kind;
    switch (c.kind) {
      case Kind::Wait:
        // The length is bounded in frames at MaxFps, so a wait that passes also fits at any lower
        // rate.
        FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 &&
                       c.seconds * engine::MaxFps <= static_cast<double>(engine::MaxRunFrames),
                   "a wait that a run cannot count");
        break;
      case Kind::Frames: FUZZ_CHECK(c.frames >= 0 && c.frames <= engine::MaxRunFrames, "a frame count a run cannot count"); break;
      case Kind::Down:
      case Kind::Move:
        // Both edges belong to the screen, and a NaN coordinate fails because its comparisons are
        // false.
        FUZZ_CHECK(c.point.x >= 0 && c.point.x <= 1 && c.point.y >= 0 && c.point.y <= 1, "a point off the screen");
        break;
      case Kind::Tap: FUZZ_CHECK(!c.name.empty() && c.index >= 0, "a tap without a target"); break;
      case Kind::Dump:
      case Kind::Screenshot: FUZZ_CHECK(!c.name.empty(), "a dump or screenshot without a file"); break;
      case Kind::Type: FUZZ_CHECK(!c.name.empty() && c.name.find('\n') == std::string::npos, "typing no text, or more than a line"); break;
      case Kind::Up: break;
      case Kind::Key: FUZZ_CHECK(c.name == "escape" || c.name == "f11", "a key the window does not have"); break;
      case Kind::Focus: FUZZ_CHECK(c.name == "in" || c.name == "out", "a focus that is neither in nor out"); break;
    }
  }
  return 0;
}
