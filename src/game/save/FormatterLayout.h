#pragma once

// Internal to the save codec (SaveRecords.cpp).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/NrbfByteReader.h"
#include "engine/storage/NrbfByteWriter.h"
#include "engine/storage/NrbfTypes.h"
#include "engine/storage/NrbfWriter.h"
#include "game/save/SaveEnums.h"
#include "game/save/SaveRecords.h"

namespace game {

template <class T>
struct IsSaveList : std::false_type {};
template <class T>
struct IsSaveList<std::vector<T>> : std::true_type {};

// The bytes the standard formatter writes for one of our records, walked member by member in the
// record's own types: written straight from a record, or read straight into one. Both directions
// are one walk, so they cannot disagree about a byte. The layout is the one NrbfWriter produces for
// any graph (header and library, the root, then breadth first every list, every item array, every
// list's items; one id counter; a class, list class or enumeration written again as ClassWithId).
//
// Reading accepts exactly that layout and nothing else: any other byte (another writer's choices,
// a null list, a non-ASCII string, damage) makes `ReadFormatterLayout` return false, and the caller
// hands the file to the general reader, which judges it. So a file this reads decodes to the same
// record as through the general reader. The memory it takes is bounded by the file's size: a list
// grows only by items the bytes left can hold.
template <class Stream>
class FormatterLayout {
 public:
  explicit FormatterLayout(Stream& s) : s_(s) {}

  template <class R>
  void Record(R& record) {
    s_.Fixed(StreamPrefix());
    Class(record, kRootId);
    ForEachList(record, [&](auto& items, ListIds& ids) { ListRecord(items, ids); });
    ForEachList(record, [&](auto& items, ListIds& ids) { ItemArray(items, ids); });
    ForEachList(record, [&](auto& items, ListIds& ids) {
      for (std::size_t i = 0; i < items.size(); ++i) Class(items[i], ids.firstItem + static_cast<std::int32_t>(i));
    });
    s_.Fixed(engine::NrbfRecordType::MessageEnd);
  }

 private:
  static constexpr std::int32_t kRootId = 1;
  static constexpr std::int32_t kLibraryId = 2;
  static constexpr std::size_t kMaxLists = 4;
  static constexpr std::size_t kMaxClasses = 8;

  struct ListIds {
    std::int32_t list = 0, array = 0, firstItem = 0;
  };
  // Classes, list classes and enumerations written in full so far, by name, with the id whose
  // metadata a ClassWithId reuses.
  struct Written {
    std::string_view names[kMaxClasses];
    std::int32_t ids[kMaxClasses] = {};
    std::size_t count = 0;
    // The id to reuse, or 0 after noting `id` as the first of `name`.
    std::int32_t Reuse(std::string_view name, std::int32_t id) {
      for (std::size_t i = 0; i < count; ++i)
        if (names[i].data() == name.data() || names[i] == name) return ids[i];
      if (count < kMaxClasses) {
        names[count] = name;
        ids[count++] = id;
      }
      return 0;
    }
  };

  // A class record: in full the first time its class is written, else ClassWithId; then its values.
  template <class C>
  void Class(C& object, std::int32_t id) {
    using Plain = std::remove_const_t<C>;
    Header(classes_, Plain::className, id, ClassMetadata<Plain>());
    Values values{*this};
    Plain::Visit(object, values);
  }

  void Header(Written& written, std::string_view name, std::int32_t id, const std::vector<std::uint8_t>& metadata) {
    if (const std::int32_t first = written.Reuse(name, id)) {
      s_.Fixed(engine::NrbfRecordType::ClassWithId);
      s_.Fixed(id);
      s_.Fixed(first);
      return;
    }
    s_.Fixed(metadata.front() == 0 ? engine::NrbfRecordType::ClassWithMembersAndTypes
                                   : engine::NrbfRecordType::SystemClassWithMembersAndTypes);
    s_.Fixed(id);
    s_.Fixed(std::span(metadata).subspan(1));
  }

  struct Values {
    FormatterLayout& layout;
    template <class T>
    void operator()(const char*, T& value) {
      layout.Value(value);
    }
  };

  template <class T>
    requires std::is_same_v<std::remove_const_t<T>, std::int32_t> || std::is_same_v<std::remove_const_t<T>, bool>
  void Value(T& value) {
    s_.Primitive(value);
  }
  template <class T>
    requires std::is_same_v<std::remove_const_t<T>, std::string>
  void Value(T& text) {
    s_.Fixed(engine::NrbfRecordType::BinaryObjectString);
    s_.Fixed(nextId_++);
    s_.Text(text);
  }
  // A boxed enumeration value, written where it stands under the next id made negative.
  template <class E>
    requires std::is_enum_v<std::remove_const_t<E>>
  void Value(E& value) {
    using Plain = std::remove_const_t<E>;
    Header(enums_, EnumNames<Plain>::typeName, -(nextId_++), EnumMetadata<Plain>());
    s_.Enum(value);
  }
  template <class Items>
    requires IsSaveList<std::remove_const_t<Items>>::value
  void Value(Items&) {
    ListIds& ids = lists_[listCount_ < kMaxLists ? listCount_++ : kMaxLists - 1];
    ids.list = nextId_++;
    s_.Fixed(engine::NrbfRecordType::MemberReference);
    s_.Fixed(ids.list);
  }

  template <class R, class F>
  void ForEachList(R& record, F&& f) {
    std::size_t k = 0;
    auto visit = [&](const char*, auto& member) {
      if constexpr (IsSaveList<std::remove_cvref_t<decltype(member)>>::value) f(member, lists_[k++]);
    };
    std::remove_const_t<R>::Visit(record, visit);
  }

  template <class Items>
  void ListRecord(Items& items, ListIds& ids) {
    using Item = typename std::remove_const_t<Items>::value_type;
    Header(listClasses_, Item::className, ids.list, ListMetadata<Item>());
    ids.array = nextId_++;
    s_.Fixed(engine::NrbfRecordType::MemberReference);
    s_.Fixed(ids.array);
    // Every item takes at least a reference and a ClassWithId: a read list grows only by what the
    // bytes left can hold.
    const std::int32_t size = s_.Size(items, 14);
    s_.Fixed(size);  // _version: one change per item added
  }

  template <class Items>
  void ItemArray(Items& items, ListIds& ids) {
    using Item = typename std::remove_const_t<Items>::value_type;
    const std::uint32_t capacity = engine::NrbfWriter::ListCapacity(items.size());
    s_.Fixed(engine::NrbfRecordType::BinaryArray);
    s_.Fixed(ids.array);
    s_.Fixed(static_cast<std::uint8_t>(engine::NrbfArrayType::Single));
    s_.Fixed(std::int32_t{1});
    s_.Fixed(static_cast<std::int32_t>(capacity));
    s_.Fixed(ItemArrayType<Item>());
    ids.firstItem = nextId_;
    for (std::size_t i = 0; i < items.size(); ++i) {
      s_.Fixed(engine::NrbfRecordType::MemberReference);
      s_.Fixed(nextId_++);
    }
    const std::uint32_t empty = capacity - static_cast<std::uint32_t>(items.size());
    if (empty == 1) {
      s_.Fixed(engine::NrbfRecordType::ObjectNull);
    } else if (empty >= 2 && empty <= 255) {
      s_.Fixed(engine::NrbfRecordType::ObjectNullMultiple256);
      s_.Fixed(static_cast<std::uint8_t>(empty));
    } else if (empty > 255) {
      s_.Fixed(engine::NrbfRecordType::ObjectNullMultiple);
      s_.Fixed(static_cast<std::int32_t>(empty));
    }
  }

  // ---- Metadata, made once per class ----------------------------------------------------------
  // Class metadata starts with one byte telling a library class (0) from a system class (1); the
  // rest is what follows the object id in the full class record.

  static std::vector<std::uint8_t> Bytes(auto&& write) {
    std::vector<std::uint8_t> bytes;
    engine::NrbfByteWriter w(bytes);
    write(w);
    return bytes;
  }

  static const std::vector<std::uint8_t>& StreamPrefix() {
    static const std::vector<std::uint8_t> bytes = Bytes([](engine::NrbfByteWriter& w) {
      w.Record(engine::NrbfRecordType::SerializedStreamHeader);
      w.Int32(kRootId);
      w.Int32(-1);
      w.Int32(1);
      w.Int32(0);
      w.Record(engine::NrbfRecordType::BinaryLibrary);
      w.Int32(kLibraryId);
      w.String(SaveLibraryName);
    });
    return bytes;
  }

  struct MemberTypes {
    std::vector<std::string_view> names;
    std::vector<std::uint8_t> kinds;
    std::vector<std::uint8_t> info;
    template <class T>
    void operator()(const char* name, const T&) {
      using engine::NrbfBinaryType;
      names.push_back(name);
      engine::NrbfByteWriter w(info);
      if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) {
        kinds.push_back(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
        w.Byte(static_cast<std::uint8_t>(std::is_same_v<T, bool> ? engine::NrbfPrimitiveType::Boolean
                                                                 : engine::NrbfPrimitiveType::Int32));
      } else if constexpr (std::is_same_v<T, std::string>) {
        kinds.push_back(static_cast<std::uint8_t>(NrbfBinaryType::String));
      } else if constexpr (std::is_enum_v<T>) {
        kinds.push_back(static_cast<std::uint8_t>(NrbfBinaryType::Class));
        w.String(EnumNames<T>::typeName);
        w.Int32(kLibraryId);
      } else {
        kinds.push_back(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass));
        w.String(engine::NrbfWriter::ListClassName(T::value_type::className, SaveLibraryName));
      }
    }
  };

  template <class C>
  static const std::vector<std::uint8_t>& ClassMetadata() {
    static const std::vector<std::uint8_t> bytes = Bytes([](engine::NrbfByteWriter& w) {
      MemberTypes types;
      const C probe{};
      C::Visit(probe, types);
      w.Byte(0);
      w.String(C::className);
      w.Int32(static_cast<std::int32_t>(types.names.size()));
      for (std::string_view name : types.names) w.String(name);
      w.Bytes(types.kinds);
      w.Bytes(types.info);
      w.Int32(kLibraryId);
    });
    return bytes;
  }

  template <class E>
  static const std::vector<std::uint8_t>& EnumMetadata() {
    static const std::vector<std::uint8_t> bytes = Bytes([](engine::NrbfByteWriter& w) {
      w.Byte(0);
      w.String(EnumNames<E>::typeName);
      w.Int32(1);
      w.String("value__");
      w.Byte(static_cast<std::uint8_t>(engine::NrbfBinaryType::Primitive));
      w.Byte(static_cast<std::uint8_t>(engine::NrbfPrimitiveType::Int32));
      w.Int32(kLibraryId);
    });
    return bytes;
  }

  template <class Item>
  static const std::vector<std::uint8_t>& ListMetadata() {
    static const std::vector<std::uint8_t> bytes = Bytes([](engine::NrbfByteWriter& w) {
      using engine::NrbfBinaryType;
      w.Byte(1);
      w.String(engine::NrbfWriter::ListClassName(Item::className, SaveLibraryName));
      w.Int32(3);
      w.String("_items");
      w.String("_size");
      w.String("_version");
      w.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Class));
      w.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
      w.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
      w.String(std::string(Item::className) + "[]");
      w.Int32(kLibraryId);
      w.Byte(static_cast<std::uint8_t>(engine::NrbfPrimitiveType::Int32));
      w.Byte(static_cast<std::uint8_t>(engine::NrbfPrimitiveType::Int32));
    });
    return bytes;
  }

  // An item array's element type: Class, the item class, the library.
  template <class Item>
  static const std::vector<std::uint8_t>& ItemArrayType() {
    static const std::vector<std::uint8_t> bytes = Bytes([](engine::NrbfByteWriter& w) {
      w.Byte(static_cast<std::uint8_t>(engine::NrbfBinaryType::Class));
      w.String(Item::className);
      w.Int32(kLibraryId);
    });
    return bytes;
  }

  Stream& s_;
  std::int32_t nextId_ = kLibraryId + 1;
  ListIds lists_[kMaxLists];
  std::size_t listCount_ = 0;
  Written classes_, enums_, listClasses_;
};

// Writes a record: every call appends.
class LayoutWriter {
 public:
  explicit LayoutWriter(std::vector<std::uint8_t>& out) : w_(out) {}
  void Fixed(std::span<const std::uint8_t> bytes) { w_.Bytes(bytes); }
  void Fixed(engine::NrbfRecordType type) { w_.Record(type); }
  void Fixed(std::uint8_t b) { w_.Byte(b); }
  void Fixed(std::int32_t value) { w_.Int32(value); }
  void Primitive(std::int32_t value) { w_.Int32(value); }
  void Primitive(bool value) { w_.Byte(value ? 1 : 0); }
  void Text(const std::string& text) { w_.String(text); }
  template <class E>
  void Enum(E value) {
    w_.Int32(static_cast<std::int32_t>(value));
  }
  template <class Items>
  std::int32_t Size(const Items& items, std::size_t) {
    const auto size = static_cast<std::int32_t>(items.size());
    w_.Int32(size);
    return size;
  }

 private:
  engine::NrbfByteWriter w_;
};

// Reads a record: fixed parts are compared, values read into the record.
class LayoutReader {
 public:
  explicit LayoutReader(std::span<const std::uint8_t> bytes) : r_(bytes) {}
  bool Ok() const { return r_.Ok() && r_.AtEnd(); }
  void Fixed(std::span<const std::uint8_t> bytes) { r_.Expect(bytes); }
  void Fixed(engine::NrbfRecordType type) { r_.Expect(type); }
  void Fixed(std::uint8_t b) { r_.Expect(b); }
  void Fixed(std::int32_t value) { r_.ExpectInt32(value); }
  void Primitive(std::int32_t& value) { value = r_.Int32(); }
  void Primitive(bool& value) {
    const std::uint8_t b = r_.Byte();
    if (b > 1) r_.Fail();
    value = b == 1;
  }
  // ASCII only: other text is for the general reader, which knows what to make of bad UTF-8.
  void Text(std::string& text) {
    const std::string_view read = r_.String();
    for (const char c : read)
      if (static_cast<unsigned char>(c) >= 0x80) r_.Fail();
    text.assign(read);
  }
  template <class E>
  void Enum(E& value) {
    value = static_cast<E>(r_.Int32());
  }
  template <class Items>
  std::int32_t Size(Items& items, std::size_t leastBytesPerItem) {
    const std::int32_t size = r_.Int32();
    if (size < 0 || static_cast<std::size_t>(size) > r_.Left() / leastBytesPerItem) {
      r_.Fail();
      items.clear();
      return 0;
    }
    items.resize(static_cast<std::size_t>(size));
    return size;
  }

 private:
  engine::NrbfByteReader r_;
};

template <class R>
std::vector<std::uint8_t> WriteFormatterLayout(const R& record) {
  // Room for the file at once: the fixed part of a record with a list comes to some 500 bytes, an
  // item to under 50.
  std::size_t items = 0;
  auto count = [&](const char*, const auto& member) {
    if constexpr (IsSaveList<std::remove_cvref_t<decltype(member)>>::value) items += member.size();
  };
  R::Visit(record, count);
  std::vector<std::uint8_t> out;
  out.reserve(640 + 64 * items);
  LayoutWriter writer(out);
  FormatterLayout<LayoutWriter>(writer).Record(record);
  return out;
}

// False, with `record` in no particular state, when the bytes are not exactly the formatter's
// layout of some record.
template <class R>
bool ReadFormatterLayout(std::span<const std::uint8_t> bytes, R& record) {
  LayoutReader reader(bytes);
  FormatterLayout<LayoutReader>(reader).Record(record);
  return reader.Ok();
}

}  // namespace game
