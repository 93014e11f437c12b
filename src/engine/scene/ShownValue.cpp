#include "engine/scene/ShownValue.h"

namespace engine {
namespace {

std::string Cut(std::string text) {
  if (text.size() <= kShownValueChars) return text;
  std::size_t end = kShownValueChars;
  // Never in the middle of a character of several bytes.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + " [cut]";
}

std::string JsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes `node` as the general JSON writer would, until `out` is longer than the line shows. The
// depth is bounded by that length too: each level writes a bracket first.
void Write(DataNode node, std::string& out) {
  constexpr std::size_t kEnough = kShownValueChars + 1;
  if (out.size() >= kEnough) return;
  if (!node) {
    out += "null";
    return;
  }
  switch (node.Kind()) {
    case DataKind::Null: out += "null"; return;
    case DataKind::Bool: out += node.Bool() ? "true" : "false"; return;
    case DataKind::Whole:
      if (const auto s = node.WholeAs<std::int64_t>())
        out += std::to_string(*s);
      else
        out += std::to_string(*node.WholeAs<std::uint64_t>());
      return;
    case DataKind::Real: out += JsonText(node.Double()); return;
    case DataKind::String: {
      // Escaping never shortens a character, so this many bytes fill the line.
      const std::string_view s = node.String().substr(0, 2 * kEnough + 8);
      out += JsonText(std::string(s));
      return;
    }
    case DataKind::Array:
      out += '[';
      for (std::size_t i = 0; i < node.Size() && out.size() < kEnough; ++i) {
        if (i) out += ',';
        Write(node[i], out);
      }
      out += ']';
      return;
    case DataKind::Object:
      out += '{';
      for (std::size_t i = 0; i < node.Size() && out.size() < kEnough; ++i) {
        if (i) out += ',';
        out += JsonText(std::string(node.KeyAt(i)));
        out += ':';
        Write(node.ValueAt(i), out);
      }
      out += '}';
      return;
  }
}

}  // namespace

std::string ShownValue(const nlohmann::json& value) { return Cut(JsonText(value)); }

std::string ShownValue(DataNode value) {
  std::string text;
  Write(value, text);
  return Cut(std::move(text));
}

}  // namespace engine
