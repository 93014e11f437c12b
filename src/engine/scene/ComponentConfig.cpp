#include "engine/scene/ComponentConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/scene/ShownValue.h"
#include "engine/scene/Template.h"

namespace engine {

ComponentConfig::ComponentConfig(const nlohmann::json& fields, const ObjectResolver& resolver,
                                 std::string where)
    : fields_(fields), resolver_(resolver), where_(std::move(where)) {
  if (fields_.is_object())
    if (const auto type = fields_.find("type"); type != fields_.end()) read_.push_back(&*type);
}

bool ComponentConfig::Has(std::string_view name) const {
  return fields_.is_object() && fields_.contains(name);
}

const nlohmann::json& ComponentConfig::At(std::string_view name) {
  const nlohmann::json& value = fields_.at(name);
  if (std::find(read_.begin(), read_.end(), &value) == read_.end()) read_.push_back(&value);
  return value;
}

void ComponentConfig::Fail(std::string_view field, const std::string& message) const {
  throw DataError(where_ + ", field '" + std::string(field) + "': " + message);
}

void ComponentConfig::CheckAllRead() const {
  if (!fields_.is_object()) return;
  for (const auto& [key, value] : fields_.items())
    if (std::find(read_.begin(), read_.end(), &value) == read_.end()) Fail(key, "unknown field");
}

float ComponentConfig::Number(std::string_view field, const nlohmann::json& v) const {
  if (!v.is_number()) Fail(field, "expected a number, got " + ShownValue(v));
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    Fail(field, "out of range for a float: " + ShownValue(v));
  return static_cast<float>(d);
}

int ComponentConfig::WholeNumber(std::string_view field, const nlohmann::json& v) const {
  if (!v.is_number_integer()) Fail(field, "expected a whole number, got " + ShownValue(v));
  // Unsigned first: a value past the signed range would wrap when read as signed.
  const bool fits = v.is_number_unsigned()
                        ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              v.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) Fail(field, "out of range for a whole number: " + ShownValue(v));
  return static_cast<int>(v.get<std::int64_t>());
}

void ComponentConfig::Field(std::string_view name, float& value) {
  if (Has(name)) value = Number(name, At(name));
}

void ComponentConfig::Field(std::string_view name, int& value) {
  if (Has(name)) value = WholeNumber(name, At(name));
}

void ComponentConfig::Field(std::string_view name, bool& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_boolean()) Fail(name, "expected true or false, got " + ShownValue(v));
  value = v.get<bool>();
}

void ComponentConfig::Field(std::string_view name, std::string& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_string()) Fail(name, "expected a string, got " + ShownValue(v));
  value = v.get<std::string>();
}

void ComponentConfig::Field(std::string_view name, Vector2& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array() || v.size() != 2) Fail(name, "expected [x, y], got " + ShownValue(v));
  value = {Number(name, v[0]), Number(name, v[1])};
}

void ComponentConfig::Field(std::string_view name, Vector3& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(name, "expected [x, y, z], got " + ShownValue(v));
  value = {Number(name, v[0]), Number(name, v[1]), v.size() == 3 ? Number(name, v[2]) : 0.0f};
}

void ComponentConfig::Field(std::string_view name, Color& value) {
  if (Has(name)) value = ColorValue(name, At(name));
}

Color ComponentConfig::ColorValue(std::string_view field, const nlohmann::json& v) const {
  if (v.is_string()) {
    // "#rrggbb" or "#rrggbbaa", each pair two hexadecimal digits and nothing else.
    const std::string& s = v.get_ref<const std::string&>();
    const bool wellFormed = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) Fail(field, "expected \"#rrggbb\" or \"#rrggbbaa\", got " + ShownValue(v));
    auto digit = [&](std::size_t at) {
      const char c = s[at];
      return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    };
    auto byte = [&](std::size_t at) { return static_cast<float>(digit(at) * 16 + digit(at + 1)) / 255.0f; };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(field, "expected [r, g, b, a], got " + ShownValue(v));
  return {Number(field, v[0]), Number(field, v[1]), Number(field, v[2]), v.size() == 4 ? Number(field, v[3]) : 1.0f};
}

GameObject* ComponentConfig::ResolveObject(std::string_view field, const nlohmann::json& v) const {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) Fail(field, "expected an object path, got " + ShownValue(v));
  GameObject* object = resolver_.FindObject(v.get<std::string>());
  if (!object) Fail(field, "no object " + ShownValue(v));
  return object;
}

const Template* ComponentConfig::ResolveTemplate(std::string_view field, const nlohmann::json& v) const {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) Fail(field, "expected a template name, got " + ShownValue(v));
  const Template* t = resolver_.FindTemplate(v.get<std::string>());
  if (!t) Fail(field, "no template " + ShownValue(v));
  return t;
}

void ComponentConfig::Field(std::string_view name, ObjectRef& value) {
  if (Has(name)) value = ObjectRef(ResolveObject(name, At(name)));
}

void ComponentConfig::Field(std::string_view name, const Template*& value) {
  if (Has(name)) value = ResolveTemplate(name, At(name));
}

void ComponentConfig::Field(std::string_view name, std::vector<const Template*>& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array()) Fail(name, "expected a list of template names, got " + ShownValue(v));
  value.clear();
  for (const auto& item : v) value.push_back(ResolveTemplate(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<ObjectRef>& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array()) Fail(name, "expected a list of object paths, got " + ShownValue(v));
  value.clear();
  for (const auto& item : v) value.emplace_back(ResolveObject(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<float>& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array()) Fail(name, "expected a list of numbers, got " + ShownValue(v));
  value.clear();
  for (const auto& item : v) value.push_back(Number(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<int>& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array()) Fail(name, "expected a list of whole numbers, got " + ShownValue(v));
  value.clear();
  for (const auto& item : v) value.push_back(WholeNumber(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<std::string>& value) {
  if (!Has(name)) return;
  const auto& v = At(name);
  if (!v.is_array()) Fail(name, "expected a list of strings, got " + ShownValue(v));
  value.clear();
  for (const auto& item : v) {
    if (!item.is_string()) Fail(name, "expected a string, got " + ShownValue(item));
    value.push_back(item.get<std::string>());
  }
}

}  // namespace engine
