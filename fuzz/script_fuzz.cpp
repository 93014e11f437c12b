// The headless script parser (engine::ParseScript): any text either gives commands or one error
// line naming the file and line, never both, and every command it gives holds values a run can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const engine::ParsedScript parsed = engine::ParseScript(text, "fuzz.txt");
  if (!parsed.error.empty()) {
    FUZZ_CHECK(parsed.commands.empty(), "a refused script still gives commands");
    FUZZ_CHECK(parsed.error.rfind("fuzz.txt:", 0) == 0, "the error line does not name the file");
    FUZZ_CHECK(parsed.error.find('\n') == std::string::npos, "the error is more than one line");
    return 0;
  }
  int lastLine = 0;
  for (const engine::ScriptCommand& c : parsed.commands) {
    FUZZ_CHECK(c.line > lastLine, "commands out of line order");
    lastLine = c.line;
    using Kind = engine::ScriptCommand::Kind;
    switch (c.kind) {
      case Kind::Wait: FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0, "a wait of no usable length"); break;
      case Kind::Frames: FUZZ_CHECK(c.frames >= 0, "a negative frame count"); break;
      case Kind::Down:
      case Kind::Move:
        FUZZ_CHECK(std::isfinite(c.point.x) && std::isfinite(c.point.y), "a point that is not a number");
        break;
      case Kind::Tap: FUZZ_CHECK(!c.name.empty() && c.index >= 0, "a tap without a target"); break;
      case Kind::Dump: FUZZ_CHECK(!c.name.empty(), "a dump without a file"); break;
      case Kind::Up:
      case Kind::Key: break;
    }
  }
  return 0;
}
