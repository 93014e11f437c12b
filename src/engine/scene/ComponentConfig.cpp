/*
 * Turns the members of one component's data object into typed values. A Field call fetches its
 * member through At, which notes the member's position as read, then checks the kind of value and
 * converts it; an absent member leaves the caller's variable as it was. Faults end in Fail, which
 * throws. CheckAllRead compares the noted positions with the object's members, so it belongs after
 * the last read.
 */
#include "engine/scene/ComponentConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/scene/ShownValue.h"
#include "engine/scene/Template.h"

namespace engine {

ComponentConfig::ComponentConfig(DataNode fields, const ObjectResolver& resolver, std::string where)
    : fields_(fields), resolver_(resolver), where_(std::move(where)) {
  // Counted as read from the start, so that CheckAllRead does not report "type" as unknown when no
  // Field call asks for it.
  if (const std::size_t type = fields_.IndexOf("type"); type != DataNode::npos) MarkRead(type);
}

// Shifting a 64-bit value by 64 or more is undefined, so later positions go to the list, each
// once. Member 3 sets bit 0x8 of the mask; member 70 is appended to the list.
void ComponentConfig::MarkRead(std::size_t member) {
  if (member < 64)
    readMask_ |= std::uint64_t{1} << member;
  else if (!WasRead(member))
    readBeyond_.push_back(member);
}

bool ComponentConfig::WasRead(std::size_t member) const {
  if (member < 64) return (readMask_ >> member) & 1;
  return std::find(readBeyond_.begin(), readBeyond_.end(), member) != readBeyond_.end();
}

bool ComponentConfig::Has(std::string_view name) const { return fields_.Contains(name); }

// Asking for a field is what marks it as read, even if its value is then refused. Has leaves no
// mark, so a field that is only tested with Has still fails CheckAllRead.
DataNode ComponentConfig::At(std::string_view name) {
  const std::size_t member = fields_.IndexOf(name);
  if (member == DataNode::npos) return {};
  MarkRead(member);
  return fields_.ValueAt(member);
}

// Throws in every case, which is why callers go on after a failed check without a return.
void ComponentConfig::Fail(std::string_view field, const std::string& message) const {
  throw DataError(where_ + ", field '" + std::string(field) + "': " + message);
}

void ComponentConfig::CheckAllRead() const {
  if (!fields_.IsObject()) return;
  // IndexOf, KeyAt and the read marks share one numbering of the members, so position i here is
  // the one At marked. The first unread member ends the loop, because Fail throws.
  for (std::size_t i = 0; i < fields_.Size(); ++i)
    if (!WasRead(i)) Fail(fields_.KeyAt(i), "unknown field");
}

float ComponentConfig::Number(std::string_view field, DataNode v) const {
  if (!v.IsNumber()) Fail(field, "expected a number, got " + ShownValue(v));
  const double d = v.Double();
  // Tested as a double, before the cast, since a double beyond the float range has no defined
  // conversion. 1e39 is finite as a double but above the largest float, about 3.4e38, so it is
  // refused.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    Fail(field, "out of range for a float: " + ShownValue(v));
  return static_cast<float>(d);
}

int ComponentConfig::WholeNumber(std::string_view field, DataNode v) const {
  if (!v.IsWhole()) Fail(field, "expected a whole number, got " + ShownValue(v));
  const std::optional<int> whole = v.WholeAs<int>();
  // A whole number can still be too wide for an int: 3000000000 passes the first check and fails
  // here.
  if (!whole) Fail(field, "out of range for a whole number: " + ShownValue(v));
  return *whole;
}

void ComponentConfig::Field(std::string_view name, float& value) {
  if (const DataNode v = At(name)) value = Number(name, v);
}

void ComponentConfig::Field(std::string_view name, int& value) {
  if (const DataNode v = At(name)) value = WholeNumber(name, v);
}

void ComponentConfig::Field(std::string_view name, bool& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsBool()) Fail(name, "expected true or false, got " + ShownValue(v));
  value = v.Bool();
}

void ComponentConfig::Field(std::string_view name, std::string& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsString()) Fail(name, "expected a string, got " + ShownValue(v));
  // String() is a view into the tree's characters; the assignment copies them, so the value does
  // not depend on the tree.
  value = v.String();
}

void ComponentConfig::Field(std::string_view name, Vector2& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray() || v.Size() != 2) Fail(name, "expected [x, y], got " + ShownValue(v));
  // Both numbers are converted before the assignment, so a bad second element leaves the caller's
  // vector unchanged.
  value = {Number(name, v[0]), Number(name, v[1])};
}

void ComponentConfig::Field(std::string_view name, Vector3& value) {
  const DataNode v = At(name);
  if (!v) return;
  // The third number may be left out and is then 0: [4, 5] gives (4, 5, 0).
  if (!v.IsArray() || v.Size() < 2 || v.Size() > 3) Fail(name, "expected [x, y, z], got " + ShownValue(v));
  value = {Number(name, v[0]), Number(name, v[1]), v.Size() == 3 ? Number(name, v[2]) : 0.0f};
}

void ComponentConfig::Field(std::string_view name, Color& value) {
  if (const DataNode v = At(name)) value = ColorValue(name, v);
}

// Hexadecimal pairs are scaled from 0..255 to 0..1, while array numbers are taken as written, with
// no scaling or clamping. Alpha is 1 in both forms when left out.
Color ComponentConfig::ColorValue(std::string_view field, DataNode v) const {
  if (v.IsString()) {
    // "#rrggbb" or "#rrggbbaa", each pair two hexadecimal digits and nothing else.
    const std::string_view s = v.String();
    // The length is tested first, so s[0] exists. The search starts after the '#', so a second '#'
    // is refused, and the lambdas below meet only hexadecimal digits.
    const bool wellFormed = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
    if (!wellFormed) Fail(field, "expected \"#rrggbb\" or \"#rrggbbaa\", got " + ShownValue(v));
    auto digit = [&](std::size_t at) {
      const char c = s[at];
      // Setting bit 0x20 turns an ASCII capital into its small letter, so 'F' and 'f' both give
      // 15.
      return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    };
    // For "#ff8000", byte(1) is 255 / 255 = 1, byte(3) is (8 * 16 + 0) / 255, about 0.502, and
    // byte(5) is 0.
    auto byte = [&](std::size_t at) { return static_cast<float>(digit(at) * 16 + digit(at + 1)) / 255.0f; };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  }
  if (!v.IsArray() || v.Size() < 3 || v.Size() > 4) Fail(field, "expected [r, g, b, a], got " + ShownValue(v));
  return {Number(field, v[0]), Number(field, v[1]), Number(field, v[2]), v.Size() == 4 ? Number(field, v[3]) : 1.0f};
}

GameObject* ComponentConfig::ResolveObject(std::string_view field, DataNode v) const {
  // An explicit null means "no object" and is accepted; a path that finds nothing is an error
  // instead.
  if (v.IsNull()) return nullptr;
  if (!v.IsString()) Fail(field, "expected an object path, got " + ShownValue(v));
  GameObject* object = resolver_.FindObject(v.String());
  if (!object) Fail(field, "no object " + ShownValue(v));
  return object;
}

const Template* ComponentConfig::ResolveTemplate(std::string_view field, DataNode v) const {
  if (v.IsNull()) return nullptr;
  if (!v.IsString()) Fail(field, "expected a template name, got " + ShownValue(v));
  const Template* t = resolver_.FindTemplate(v.String());
  if (!t) Fail(field, "no template " + ShownValue(v));
  return t;
}

void ComponentConfig::Field(std::string_view name, ObjectRef& value) {
  if (const DataNode v = At(name)) value = ObjectRef(ResolveObject(name, v));
}

void ComponentConfig::Field(std::string_view name, const Template*& value) {
  if (const DataNode v = At(name)) value = ResolveTemplate(name, v);
}

// A list in data replaces the default list and is not added to it, so an empty list clears it. A
// null item stays in its place as a null pointer, which keeps the positions of the others.
void ComponentConfig::Field(std::string_view name, std::vector<const Template*>& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray()) Fail(name, "expected a list of template names, got " + ShownValue(v));
  value.clear();
  for (const DataNode item : v) value.push_back(ResolveTemplate(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<ObjectRef>& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray()) Fail(name, "expected a list of object paths, got " + ShownValue(v));
  value.clear();
  for (const DataNode item : v) value.emplace_back(ResolveObject(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<float>& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray()) Fail(name, "expected a list of numbers, got " + ShownValue(v));
  value.clear();
  // Each item passes the same range check as a single float field, and an error names the list's
  // field, not the item's position.
  for (const DataNode item : v) value.push_back(Number(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<int>& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray()) Fail(name, "expected a list of whole numbers, got " + ShownValue(v));
  value.clear();
  for (const DataNode item : v) value.push_back(WholeNumber(name, item));
}

void ComponentConfig::Field(std::string_view name, std::vector<std::string>& value) {
  const DataNode v = At(name);
  if (!v) return;
  if (!v.IsArray()) Fail(name, "expected a list of strings, got " + ShownValue(v));
  value.clear();
  for (const DataNode item : v) {
    if (!item.IsString()) Fail(name, "expected a string, got " + ShownValue(item));
    value.emplace_back(item.String());
  }
}

}  // namespace engine
