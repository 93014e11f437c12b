/*
 * Turns the save records into NRBF bytes and JSON and back. Each general direction is a visitor
 * (OutBuilder, InReader, JsonOut, JsonIn) that a record's Visit calls with each stored name and
 * member, so names and order come from the record alone. Encode and Decode serve the game and work
 * through the formatter layout, with Decode falling back to the graph built by NrbfReader.
 * DecodeToJson and EncodeFromJson serve the tools: they pick the record class by name at run time
 * and carry a NullLists set beside the record, because the record itself cannot tell a null list
 * from an empty one. Errors deep in a record travel as a thrown Failure and leave as a failed
 * Result.
 */
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>
#include <type_traits>

#include "engine/core/PrintableText.h"
#include "engine/storage/NrbfReader.h"
#include "engine/storage/NrbfWriter.h"
#include "game/save/FormatterLayout.h"

namespace game {
namespace {

using engine::NrbfArrayObject;
using engine::NrbfClassObject;
using engine::NrbfGraph;
using engine::NrbfObject;
using engine::NrbfStringObject;
using engine::NrbfValue;
using Json = nlohmann::json;

// Lists sit only at the top of a record, so a record's null lists are named by member name.
using NullLists = std::set<std::string, std::less<>>;

// Every class below is a record or a list item: it has `className` and `Visit` (see SaveRecords.h).

struct Failure {
  // Thrown at any depth of a record and caught only in DecodeGraph and RecordFromJson. A helper
  // that throws it must run inside one of those two, or the exception escapes to the callers of
  // the public functions.
  std::string message;
};

// ---- Encoding ---------------------------------------------------------------------------------

template <class R>
engine::NrbfOutClass ToOut(const R& record, const NullLists* nullLists = nullptr);

struct OutBuilder {
  engine::NrbfOutClass& out;
  const NullLists* nullLists;  // empty lists to write as null; may be null

  // The member's declared type picks the overload and with it the stored type. A record member of
  // a new type needs an overload here and in InReader, JsonOut and JsonIn; MemberNames takes any
  // type.
  void operator()(const char* name, const std::int32_t& value) { out.members.push_back({name, value}); }
  void operator()(const char* name, const bool& value) { out.members.push_back({name, value}); }
  void operator()(const char* name, const std::string& value) { out.members.push_back({name, value}); }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, const E& value) {
    // The number is written as it stands, so a value the enumeration has no name for still goes
    // into the file unchanged.
    out.members.push_back(
        {name, engine::NrbfOutEnum{std::string(EnumNames<E>::typeName), static_cast<std::int32_t>(value)}});
  }
  template <class Item>
  void operator()(const char* name, const std::vector<Item>& items) {
    engine::NrbfOutList list{std::string(Item::className), {}};
    // Null needs both conditions: a list that has items is written with them even when its name is
    // in the set, and without a set an empty list is written as an empty list.
    list.null = items.empty() && nullLists != nullptr && nullLists->count(name) != 0;
    list.items.reserve(items.size());
    // The set is not passed on to the items: its names belong to the top of the record, and an
    // item's own list with the same name would wrongly match.
    for (const Item& item : items) list.items.push_back(ToOut(item));
    out.members.push_back({name, std::move(list)});
  }
};

template <class R>
engine::NrbfOutClass ToOut(const R& record, const NullLists* nullLists) {
  engine::NrbfOutClass out{std::string(R::className), {}};
  OutBuilder builder{out, nullLists};
  R::Visit(record, builder);
  return out;
}

// ---- Decoding ---------------------------------------------------------------------------------

// Where in the record a value sits, spelled out only for an error: "Skins.gliderShips[2].shipType".
struct Where {
  // Points at the caller's Where, usually on the stack, so a Where must not outlive the one it was
  // made from. In return, a decode without errors builds no path strings.
  const Where* parent = nullptr;
  std::string_view name;  // a member name, or the class name at the root
  std::int32_t index = -1;  // a list position instead of a member name

  // Builds the path from the root down by recursion. For a root "Skins", then
  // Member("gliderShips"), Item(2) and Member("shipType"), the parts are "Skins", ".gliderShips",
  // "[2]" and ".shipType". An index of -1 marks a member, so position 0 still prints as "[0]".
  std::string Text() const {
    if (parent == nullptr) return std::string(name);
    return parent->Text() + (index >= 0 ? "[" + std::to_string(index) + "]" : "." + std::string(name));
  }
  Where Member(std::string_view member) const { return Where{this, member, -1}; }
  Where Item(std::int32_t i) const { return Where{this, {}, i}; }
};

// Used only for error messages. A value that resolves to no object describes itself; otherwise the
// kind of object is named. Class names are put in as the file gives them, and DecodeGraph makes
// the whole message printable.
std::string DescribeValue(const NrbfGraph& graph, const NrbfValue& value) {
  const NrbfObject* object = graph.Resolve(value);
  if (object == nullptr) return value.Describe();
  if (std::holds_alternative<NrbfStringObject>(*object)) return "a String";
  if (std::holds_alternative<NrbfArrayObject>(*object)) return "an array";
  return "a " + std::get<NrbfClassObject>(*object).info->name;
}

[[noreturn]] void Fail(const Where& where, const std::string& what) { throw Failure{where.Text() + what}; }

template <class R>
void DecodeClass(const NrbfGraph& graph, const NrbfClassObject& object, const Where& where, R& record,
                 NullLists* nullLists = nullptr);

// Compares the bare class name, so the same class under a namespace is accepted. One message
// covers a value that is no object, an object of another kind and a class of another name.
const NrbfClassObject& ExpectClass(const NrbfGraph& graph, const NrbfValue& value, std::string_view className,
                                   const Where& where) {
  const NrbfObject* object = graph.Resolve(value);
  const auto* c = object != nullptr ? std::get_if<NrbfClassObject>(object) : nullptr;
  if (c == nullptr || c->BareName() != className) {
    Fail(where, ": expected a " + std::string(className) + ", found " + DescribeValue(graph, value));
  }
  return *c;
}

// The number itself is checked before it is narrowed: 2147483647 passes, while 2147483648 is an
// error instead of wrapping to a negative value.
std::int32_t ExpectInt32(const NrbfGraph& graph, const NrbfValue& value, const Where& where) {
  const auto number = value.AsInteger();
  if (!number) Fail(where, ": expected an Int32, found " + DescribeValue(graph, value));
  if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
    Fail(where, ": " + std::to_string(*number) + " is outside the Int32 range");
  }
  return static_cast<std::int32_t>(*number);
}

// Looks members up by name in the file's object. A member the object lacks leaves the record's
// default untouched, and one the record does not know is never asked for, so it is ignored. JsonIn
// is stricter and refuses unknown members.
struct InReader {
  const NrbfGraph& graph;
  const NrbfClassObject& object;
  const Where& where;
  NullLists* nullLists;  // collects the lists held as null; may be null

  void operator()(const char* name, std::int32_t& value) {
    if (const NrbfValue* v = object.Member(name)) value = ExpectInt32(graph, *v, where.Member(name));
  }
  void operator()(const char* name, bool& value) {
    const NrbfValue* v = object.Member(name);
    if (v == nullptr) return;
    const auto b = v->AsBoolean();
    if (!b) Fail(where.Member(name), ": expected a Boolean, found " + DescribeValue(graph, *v));
    value = *b;
  }
  void operator()(const char* name, std::string& value) {
    const NrbfValue* v = object.Member(name);
    if (v == nullptr) return;
    // Unlike a null list, a null string is not noted anywhere: DecodeToJson shows it as an empty
    // string, and encoding that JSON again writes a string, not a null.
    if (v->IsNull()) {
      value.clear();
      return;
    }
    const NrbfObject* target = graph.Resolve(*v);
    const auto* text = target != nullptr ? std::get_if<NrbfStringObject>(target) : nullptr;
    if (text == nullptr) Fail(where.Member(name), ": expected a String, found " + DescribeValue(graph, *v));
    value = text->text;
  }
  // An enumeration value is a boxed value__ record as the formatter writes it, or a bare integer
  // as other writers may give it.
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, E& value) {
    const NrbfValue* v = object.Member(name);
    if (v == nullptr) return;
    const Where here = where.Member(name);
    if (v->Primitive() != nullptr) {
      // A number outside the named values is kept, not refused, so that it survives decoding and
      // encoding again.
      value = static_cast<E>(ExpectInt32(graph, *v, here));
      return;
    }
    const NrbfClassObject& boxed = ExpectClass(graph, *v, EnumNames<E>::typeName, here);
    const NrbfValue* number = boxed.Member("value__");
    if (number == nullptr) Fail(here, ": enumeration record without value__");
    value = static_cast<E>(ExpectInt32(graph, *number, here.Member("value__")));
  }
  // A list is identified by its members _items and _size, whatever its class name says.
  template <class Item>
  void operator()(const char* name, std::vector<Item>& items) {
    const NrbfValue* v = object.Member(name);
    if (v == nullptr) return;
    // Cleared only once the member is known to exist: a missing list keeps the record's default,
    // while one that is present replaces it instead of adding to it.
    items.clear();
    if (v->IsNull()) {
      if (nullLists) nullLists->insert(name);
      return;
    }
    const Where here = where.Member(name);
    const NrbfObject* target = graph.Resolve(*v);
    const auto* list = target != nullptr ? std::get_if<NrbfClassObject>(target) : nullptr;
    // Each step passes a null pointer on, so a value that is no object, is no class or lacks
    // either member ends in the single error below.
    const NrbfValue* itemsValue = list != nullptr ? list->Member("_items") : nullptr;
    const NrbfValue* sizeValue = list != nullptr ? list->Member("_size") : nullptr;
    if (itemsValue == nullptr || sizeValue == nullptr) {
      Fail(here, ": expected a list, found " + DescribeValue(graph, *v));
    }
    const std::int32_t size = ExpectInt32(graph, *sizeValue, here.Member("_size"));
    if (size < 0) Fail(here, "._size is negative");
    // A list with no backing array is valid only when its size is 0. It counts as empty and is not
    // added to nullLists, since the list object itself exists.
    if (itemsValue->IsNull()) {
      if (size != 0) Fail(here, ": _size " + std::to_string(size) + " with no _items array");
      return;
    }
    const NrbfObject* arrayObject = graph.Resolve(*itemsValue);
    const auto* array = arrayObject != nullptr ? std::get_if<NrbfArrayObject>(arrayObject) : nullptr;
    if (array == nullptr || array->lengths.size() != 1) {
      Fail(here, "._items: expected a one-dimensional array, found " + DescribeValue(graph, *itemsValue));
    }
    // The backing array may be longer than the list, as a .NET list keeps spare capacity. With
    // _size 3 and an array of 4, three items are read and the fourth entry is never looked at;
    // _size 5 with the same array is an error. The cast cannot wrap, because a negative size has
    // been refused above.
    if (static_cast<std::uint32_t>(size) > array->length) {
      Fail(here, ": _size " + std::to_string(size) + " exceeds the array length " + std::to_string(array->length));
    }
    // Every item needs an entry of the array, so this bounds the allocation by the file's size.
    items.reserve(std::min(static_cast<std::size_t>(size), array->entries.size()));
    for (std::int32_t i = 0; i < size; ++i) {
      const Where itemWhere = here.Item(i);
      const NrbfValue& element = array->At(static_cast<std::uint32_t>(i));
      // Only positions below _size must hold an item; nulls in the spare capacity behind them are
      // normal. A null inside the list is an error because a vector of items has no way to hold
      // it.
      if (element.IsNull()) Fail(itemWhere, " is null");
      const NrbfClassObject& itemObject = ExpectClass(graph, element, Item::className, itemWhere);
      Item item{};
      DecodeClass(graph, itemObject, itemWhere, item);
      items.push_back(std::move(item));
    }
  }
};

template <class R>
void DecodeClass(const NrbfGraph& graph, const NrbfClassObject& object, const Where& where, R& record,
                 NullLists* nullLists) {
  InReader reader{graph, object, where, nullLists};
  R::Visit(record, reader);
}

template <class R>
engine::Result<R> DecodeGraph(const NrbfGraph& graph, NullLists* nullLists = nullptr) {
  try {
    // std::get_if accepts a null pointer and returns null for it, so a graph without a root gives
    // the same error as a root of another kind.
    const auto* root = std::get_if<NrbfClassObject>(graph.Root());
    if (root == nullptr) {
      return engine::Result<R>::Failure("the root object is not a class record");
    }
    // Checked before any member is read. Members are matched by name and missing ones are
    // accepted, so another record's file would otherwise decode quietly into defaults.
    if (root->BareName() != R::className) {
      return engine::Result<R>::Failure("the file holds a " + engine::PrintableText(root->info->name) + ", not a " +
                                        std::string(R::className));
    }
    // Filled in place, but handed out only when the whole decode succeeds; a Failure discards the
    // half-filled record.
    R record{};
    DecodeClass(graph, *root, Where{nullptr, R::className, -1}, record, nullLists);
    return record;
  } catch (const Failure& failure) {
    // Member and class names in the message come from the file.
    return engine::Result<R>::Failure(engine::PrintableText(failure.message));
  }
}

// ---- JSON -------------------------------------------------------------------------------------

template <class R>
Json MembersToJson(const R& record, const NullLists* nullLists = nullptr);

// Writes name and number together. An unnamed number gets a null name, which JsonEnum skips on the
// way back, taking the value alone.
template <class E>
Json EnumToJson(E value) {
  const std::string_view name = EnumValueName(value);
  return Json{{"name", name.empty() ? Json(nullptr) : Json(std::string(name))},
              {"value", static_cast<std::int32_t>(value)}};
}

struct JsonOut {
  Json& members;
  const NullLists* nullLists;  // empty lists to show as null; may be null
  void operator()(const char* name, const std::int32_t& value) { members[name] = value; }
  void operator()(const char* name, const bool& value) { members[name] = value; }
  void operator()(const char* name, const std::string& value) { members[name] = value; }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, const E& value) {
    members[name] = EnumToJson(value);
  }
  template <class Item>
  void operator()(const char* name, const std::vector<Item>& items) {
    if (items.empty() && nullLists != nullptr && nullLists->count(name) != 0) {
      members[name] = nullptr;
      return;
    }
    // Made an array explicitly because a default Json is null: an empty list must show as [],
    // since JsonIn takes null for a null list.
    Json array = Json::array();
    for (const Item& item : items) array.push_back(MembersToJson(item));
    members[name] = std::move(array);
  }
};

template <class R>
Json MembersToJson(const R& record, const NullLists* nullLists) {
  // nlohmann::json sorts object keys, so the JSON does not show members in file order. Nothing
  // depends on that: JsonIn finds members by name, and the encoder takes its order from Visit.
  Json members = Json::object();
  JsonOut out{members, nullLists};
  R::Visit(record, out);
  return members;
}

const char* JsonTypeName(const Json& json) { return json.type_name(); }

std::int32_t JsonInt32(const Json& json, const std::string& path) {
  // A number written with a fraction, such as 2.0, is held as floating point and refused here,
  // even when its value is whole.
  if (!json.is_number_integer()) {
    throw Failure{path + ": expected an integer, found " + std::string(JsonTypeName(json))};
  }
  // The parser holds non-negative integers as unsigned, so they are compared as unsigned first.
  // Read as a signed 64-bit number, 18446744073709551615 would become -1 and pass the range check.
  if (json.is_number_unsigned()) {
    const auto u = json.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw Failure{path + ": " + std::to_string(u) + " is outside the Int32 range"};
    }
    return static_cast<std::int32_t>(u);
  }
  const auto s = json.get<std::int64_t>();
  if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max()) {
    throw Failure{path + ": " + std::to_string(s) + " is outside the Int32 range"};
  }
  return static_cast<std::int32_t>(s);
}

template <class E>
E JsonEnum(const Json& json, const std::string& path) {
  const std::string_view typeName = EnumNames<E>::typeName;
  auto byName = [&](const std::string& name) {
    const auto value = EnumFromName<E>(name);
    if (!value) throw Failure{path + ": '" + name + "' is not a " + std::string(typeName)};
    return *value;
  };
  // Any number goes to JsonInt32, so 3.5 gets its "expected an integer" message and not the one
  // below about the enumeration.
  if (json.is_number()) return static_cast<E>(JsonInt32(json, path));
  if (json.is_string()) return byName(json.get<std::string>());
  if (!json.is_object()) {
    throw Failure{path + ": expected a " + std::string(typeName) + " value, found " + JsonTypeName(json)};
  }
  // Both are collected first and compared after the loop, so the result does not depend on which
  // key comes first.
  std::optional<E> named;
  std::optional<E> numbered;
  for (const auto& [key, item] : json.items()) {
    if (key == "name") {
      if (item.is_string()) {
        named = byName(item.template get<std::string>());
      } else if (!item.is_null()) {
        throw Failure{path + ".name: expected a string, found " + std::string(JsonTypeName(item))};
      }
    } else if (key == "value") {
      numbered = static_cast<E>(JsonInt32(item, path + ".value"));
    } else {
      throw Failure{path + ": unknown key '" + key + "'"};
    }
  }
  // With Kite numbered 3, the name "Kite" with value 3 passes and with value 4 fails. This catches
  // a hand edit that changed one half and forgot the other.
  if (named && numbered && *named != *numbered) {
    throw Failure{path + ": name " + std::string(EnumValueName(*named)) + " and value " +
                  std::to_string(static_cast<std::int32_t>(*numbered)) + " disagree"};
  }
  // Reached by an empty object and by one that holds only a null name.
  if (!named && !numbered) throw Failure{path + ": needs a name or a value"};
  return named ? *named : *numbered;
}

template <class R>
void MembersFromJson(const Json& json, const std::string& path, R& record, NullLists* nullLists = nullptr);

struct JsonIn {
  const Json& members;
  // A reference, so the string must live as long as this visitor. The temporary path built for
  // each list item does, because it lasts until that MembersFromJson call has returned.
  const std::string& path;
  NullLists* nullLists;  // collects the lists given as null; may be null
  // Counts the members found. Visit names each member once, so the count equals the object's size
  // exactly when every key is known.
  std::size_t used = 0;

  const Json* Find(const char* name) {
    const auto it = members.find(name);
    if (it == members.end()) return nullptr;
    ++used;
    return &*it;
  }
  std::string PathOf(const char* name) const { return path + "." + name; }

  void operator()(const char* name, std::int32_t& value) {
    if (const Json* j = Find(name)) value = JsonInt32(*j, PathOf(name));
  }
  void operator()(const char* name, bool& value) {
    const Json* j = Find(name);
    if (j == nullptr) return;
    if (!j->is_boolean()) throw Failure{PathOf(name) + ": expected a boolean, found " + JsonTypeName(*j)};
    value = j->get<bool>();
  }
  void operator()(const char* name, std::string& value) {
    const Json* j = Find(name);
    if (j == nullptr) return;
    if (!j->is_string()) throw Failure{PathOf(name) + ": expected a string, found " + JsonTypeName(*j)};
    value = j->get<std::string>();
  }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, E& value) {
    if (const Json* j = Find(name)) value = JsonEnum<E>(*j, PathOf(name));
  }
  template <class Item>
  void operator()(const char* name, std::vector<Item>& items) {
    const Json* j = Find(name);
    if (j == nullptr) return;
    items.clear();
    // Without a set, as when FromJson calls, the null simply reads as an empty list; with one, the
    // name is kept so that ToOut can write the null again.
    if (j->is_null()) {
      if (nullLists) nullLists->insert(name);
      return;
    }
    if (!j->is_array()) throw Failure{PathOf(name) + ": expected an array, found " + JsonTypeName(*j)};
    for (std::size_t i = 0; i < j->size(); ++i) {
      Item item{};
      MembersFromJson((*j)[i], PathOf(name) + "[" + std::to_string(i) + "]", item);
      items.push_back(std::move(item));
    }
  }
};

// Gathers a record's member names without looking at the values. It is used only to name the
// offending key once an unknown one is certain.
struct MemberNames {
  std::set<std::string>& known;
  template <class T>
  void operator()(const char* name, T&) {
    known.insert(name);
  }
};

template <class R>
void MembersFromJson(const Json& json, const std::string& path, R& record, NullLists* nullLists) {
  // Needed even though members are looked up safely: in a null or an empty array nothing would be
  // found and the size would be 0, so both would pass as a record of defaults.
  if (!json.is_object()) throw Failure{path + ": expected an object, found " + std::string(JsonTypeName(json))};
  JsonIn in{json, path, nullLists};
  R::Visit(record, in);
  // For {"currentLevel": 2, "foo": 1} one member was found but the size is 2, so the names are
  // gathered and "foo" is reported. When the counts agree, no set is built.
  if (in.used != json.size()) {
    std::set<std::string> known;
    MemberNames names{known};
    R probe{};
    R::Visit(probe, names);
    for (const auto& [key, unused] : json.items()) {
      if (!known.count(key)) {
        throw Failure{path + ": " + std::string(R::className) + " has no member '" + key + "'"};
      }
    }
  }
}

template <class R>
engine::Result<R> RecordFromJson(const Json& json, NullLists* nullLists = nullptr) {
  try {
    const std::string className(R::className);
    if (!json.is_object()) throw Failure{"expected a JSON object, found " + std::string(JsonTypeName(json))};
    R record{};
    // Either key may be missing and their order does not matter, so {} gives a record of defaults.
    // A class that is present must match, which stops one record's JSON from being read as
    // another's.
    for (const auto& [key, value] : json.items()) {
      if (key == "class") {
        if (!value.is_string() || value.template get<std::string>() != className) {
          throw Failure{"\"class\" is " + value.dump() + ", expected \"" + className + "\""};
        }
      } else if (key == "members") {
        MembersFromJson(value, className, record, nullLists);
      } else {
        throw Failure{"unknown key '" + key + "' (expected \"class\" and \"members\")"};
      }
    }
    return record;
  } catch (const Failure& failure) {
    return engine::Result<R>::Failure(failure.message);
  }
}

template <class R>
Json RecordToJson(const R& record, const NullLists* nullLists = nullptr) {
  return Json{{"class", std::string(R::className)}, {"members", MembersToJson(record, nullLists)}};
}

std::vector<std::uint8_t> Write(const engine::NrbfOutClass& root) {
  return engine::NrbfWriter(std::string(SaveLibraryName)).Write(root);
}

// Calls `f` with a default-made record of the named class; false for an unknown name.
template <class F>
bool WithRecordClass(std::string_view className, F&& f) {
  // `f` is compiled for every record class but runs at most once. The record passed to it serves
  // only to carry the type, which the callers recover with decltype.
  bool found = false;
  SaveRecordTypes::ForEach([&](auto type) {
    using Record = typename decltype(type)::type;
    if (!found && SaveRecordInfo<Record>::className == className) {
      found = true;
      f(Record{});
    }
  });
  return found;
}

std::string KnownClasses() {
  std::string list;
  for (std::string_view name : SaveRecordClassNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

}  // namespace

template <class Record>
std::vector<std::uint8_t> Encode(const Record& record) {
  return WriteFormatterLayout(record);
}

// Files as the formatter writes them are read straight into the record; any other file goes
// through the general reader and its limits, which decide what it holds or what is wrong with it.
template <class Record>
engine::Result<Record> Decode(std::span<const std::uint8_t> bytes) {
  // The record lives only inside this if, so whatever a refused read left in it is dropped and
  // DecodeGraph starts from a fresh one.
  if (Record record{}; ReadFormatterLayout(bytes, record)) return record;
  auto graph = engine::NrbfReader::Read(bytes);
  if (!graph) return engine::Result<Record>::Failure(graph.Error());
  return DecodeGraph<Record>(*graph);
}

template <class Record>
bool FromNewerVersion(std::span<const std::uint8_t> bytes) {
  // Must come before the full read: a stream of a later format version may not be readable here,
  // and a failed read counts as damage below.
  if (engine::NrbfReader::BeginsWithLaterVersion(bytes)) return true;
  auto graph = engine::NrbfReader::Read(bytes);
  if (!graph) return false;
  const auto* root = std::get_if<NrbfClassObject>(graph->Root());
  // The stream is whole at this point, so a root of the right class that still fails to decode
  // means its members have another shape. A LevelData whose currentLevel holds a string gives
  // true; an intact GoldAmount read as LevelData gives false.
  return root != nullptr && root->BareName() == Record::className && !DecodeGraph<Record>(*graph).Ok();
}

template <class Record>
nlohmann::json ToJson(const Record& record) {
  return RecordToJson(record);
}

template <class Record>
engine::Result<Record> FromJson(const nlohmann::json& json) {
  return RecordFromJson<Record>(json);
}

namespace {

// Taking the address of each function template forces it to be compiled for that record. The
// unnamed parameter only lets the record types be deduced from the list.
template <class... Records>
constexpr auto CodecsOf(SaveRecordList<Records...>) {
  return std::make_tuple(
      std::make_tuple(&Encode<Records>, &Decode<Records>, &FromNewerVersion<Records>, &ToJson<Records>, &FromJson<Records>)...);
}

}  // namespace

// Compiles every record's codec here, from the one list: this table has external linkage, so each
// function it points at stays in the library for the files that call it.
extern const decltype(CodecsOf(SaveRecordTypes{})) saveRecordCodecs;
// The extern declaration above must stay: a const at namespace scope is otherwise internal to this
// source file, and the table could be dropped together with the functions it keeps.
const decltype(CodecsOf(SaveRecordTypes{})) saveRecordCodecs = CodecsOf(SaveRecordTypes{});

// Reads through the graph and not through Decode, because only DecodeGraph can report which lists
// the file holds as null.
engine::Result<nlohmann::json> DecodeToJson(std::span<const std::uint8_t> bytes) {
  using R = engine::Result<nlohmann::json>;
  auto graph = engine::NrbfReader::Read(bytes);
  if (!graph) return R::Failure(graph.Error());
  const auto* root = std::get_if<NrbfClassObject>(graph->Root());
  if (root == nullptr) return R::Failure("the root object is not a class record");
  std::optional<R> result;
  const bool known = WithRecordClass(root->BareName(), [&](auto record) {
    using Record = decltype(record);
    NullLists nullLists;
    auto decoded = DecodeGraph<Record>(*graph, &nullLists);
    // The set filled by the decode goes straight to the JSON, where it turns those empty lists
    // into null.
    result = decoded ? R(RecordToJson(*decoded, &nullLists)) : R::Failure(decoded.Error());
  });
  if (!known) {
    return R::Failure("the file holds a " + engine::PrintableText(root->info->name) + ", which is none of " +
                      KnownClasses());
  }
  // Set whenever `known` is true, since WithRecordClass returns true only after it has run the
  // lambda.
  return std::move(*result);
}

engine::Result<std::vector<std::uint8_t>> EncodeFromJson(std::string_view className, const nlohmann::json& json) {
  using R = engine::Result<std::vector<std::uint8_t>>;
  std::optional<R> result;
  const bool known = WithRecordClass(className, [&](auto record) {
    using Record = decltype(record);
    NullLists nullLists;
    auto parsed = RecordFromJson<Record>(json, &nullLists);
    // The reverse path for null lists: "gliderShips": null puts that name in the set while
    // parsing, and ToOut then marks the empty list as null. A "class" in the JSON must also agree
    // with `className`, or the parse fails.
    result = parsed ? R(Write(ToOut(*parsed, &nullLists))) : R::Failure(parsed.Error());
  });
  if (!known) return R::Failure("unknown record class '" + std::string(className) + "' (one of " + KnownClasses() + ")");
  return std::move(*result);
}

}  // namespace game
