/*
 * Converts between nlohmann::json and DataTree in both directions. Going in, an explicit-stack
 * walk feeds a DataTree::Builder, which then yields the finished tree; going out, a recursive read
 * copies each node into a new JSON value, so the result doesn't depend on the tree's lifetime.
 */
#include "engine/scene/DataTreeJson.h"

#include <vector>

namespace engine {
namespace {

// Depth first without recursion, so that a deeply nested value cannot run out of stack.
void Write(DataTree::Builder& out, const nlohmann::json& top) {
  // A container begun in the builder but not yet ended, with the next child to write. Both fields
  // point into the source JSON, which must stay unchanged during the walk.
  struct Open {
    const nlohmann::json* container;
    nlohmann::json::const_iterator next;
  };
  std::vector<Open> open;
  const nlohmann::json* value = &top;
  while (true) {
    // Each pass writes the pending value, if there is one, then advances the innermost open
    // container. {"a":[1]} gives BeginObject, Key a, BeginArray, 1, EndArray, EndObject.
    if (value) {
      switch (value->type()) {
        case nlohmann::json::value_t::object:
          out.BeginObject();
          open.push_back({value, value->begin()});
          break;
        case nlohmann::json::value_t::array:
          out.BeginArray();
          open.push_back({value, value->begin()});
          break;
        case nlohmann::json::value_t::boolean: out.Bool(value->get<bool>()); break;
        case nlohmann::json::value_t::number_integer: out.Whole(value->get<std::int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned: out.Unsigned(value->get<std::uint64_t>()); break;
        case nlohmann::json::value_t::number_float: out.Real(value->get<double>()); break;
        case nlohmann::json::value_t::string: out.String(value->get_ref<const std::string&>()); break;
        // Null lands here, as do binary and discarded values, for which DataKind has no
        // counterpart.
        default: out.Null(); break;
      }
      value = nullptr;
    }
    if (open.empty()) return;
    // This reference is used only within the current pass, because a later push_back may move the
    // stack's storage.
    Open& o = open.back();
    if (o.next == o.container->end()) {
      o.container->is_object() ? out.EndObject() : out.EndArray();
      open.pop_back();
      continue;
    }
    if (o.container->is_object()) out.Key(o.next.key());
    value = &*o.next;
    ++o.next;
  }
}

}  // namespace

DataTree TreeFromJson(const nlohmann::json& value) {
  DataTree::Builder builder;
  Write(builder, value);
  return builder.Finish();
}

nlohmann::json JsonFromTree(DataNode node) {
  if (!node) return nullptr;
  switch (node.Kind()) {
    case DataKind::Null: return nullptr;
    case DataKind::Bool: return node.Bool();
    case DataKind::Whole:
      // Signed is tried first, so only values above the int64 maximum, such as
      // 9223372036854775808, come back as unsigned.
      if (const auto s = node.WholeAs<std::int64_t>()) return *s;
      return *node.WholeAs<std::uint64_t>();
    case DataKind::Real: return node.Double();
    case DataKind::String: return std::string(node.String());
    case DataKind::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const DataNode element : node) out.push_back(JsonFromTree(element));
      return out;
    }
    case DataKind::Object: {
      nlohmann::json out = nlohmann::json::object();
      for (std::size_t i = 0; i < node.Size(); ++i) out[std::string(node.KeyAt(i))] = JsonFromTree(node.ValueAt(i));
      return out;
    }
  }
  return nullptr;
}

}  // namespace engine
