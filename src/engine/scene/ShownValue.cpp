#include "engine/scene/ShownValue.h"

namespace engine {

std::string ShownValue(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() <= kShownValueChars) return text;
  std::size_t end = kShownValueChars;
  // Never in the middle of a character of several bytes.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + " [cut]";
}

}  // namespace engine
