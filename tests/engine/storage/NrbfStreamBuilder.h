/*
 * Appends the bytes of serialized records to one growing buffer, through calls that return the
 * builder so that a stream reads as a chain. Record methods go through Start, which notes the
 * offset and writes the type byte, and then add their fields with the small writers such as Int32
 * and String. Class and array methods stop after the metadata, so the caller must follow with as
 * many values as it declared, unless the mismatch is the point. Nothing is checked, and bytes come
 * out in call order. Copying a builder copies its buffer, so a common beginning can be extended in
 * several ways.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/NrbfTypes.h"

namespace testing_support {

// Writes MS-NRBF records field by field, for hand-made streams in tests. It knows the record
// layouts and nothing else: ids, order and values are the test's, so a stream can be as odd,
// legal or broken as the case needs. Start() records where each record begins.
class NrbfStreamBuilder {
 public:
  using Type = engine::NrbfRecordType;
  using Kind = engine::NrbfBinaryType;
  using Prim = engine::NrbfPrimitiveType;

  // Describes a class member or the element type of an array. The kind decides which other fields
  // reach the stream, as TypeInfo shows; the rest are ignored.
  struct Member {
    std::string name;
    Kind kind = Kind::Primitive;
    Prim primitive = Prim::Int32;
    std::string className;
    std::int32_t libraryId = 0;
  };
  static Member Int32Member(std::string name) { return {std::move(name), Kind::Primitive, Prim::Int32, {}, 0}; }
  static Member BoolMember(std::string name) { return {std::move(name), Kind::Primitive, Prim::Boolean, {}, 0}; }
  // Prim::Null fills the field without being written, since a String or Object kind has no further
  // type information.
  static Member StringMember(std::string name) { return {std::move(name), Kind::String, Prim::Null, {}, 0}; }
  static Member ObjectMember(std::string name) { return {std::move(name), Kind::Object, Prim::Null, {}, 0}; }
  static Member ClassMember(std::string name, std::string cls, std::int32_t lib) {
    return {std::move(name), Kind::Class, Prim::Null, std::move(cls), lib};
  }
  static Member SystemClassMember(std::string name, std::string cls) {
    return {std::move(name), Kind::SystemClass, Prim::Null, std::move(cls), 0};
  }

  NrbfStreamBuilder& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  NrbfStreamBuilder& Int32(std::int32_t v) {
    // Low byte first. The cast to unsigned makes the shifts fill with zeros, so -2 gives FE FF FF
    // FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  NrbfStreamBuilder& Int64(std::int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  NrbfStreamBuilder& Bool(bool v) { return Byte(v ? 1 : 0); }
  // Writes the length in bytes, not characters, as groups of seven bits with the lowest first; the
  // high bit says that another group follows. A length of 300 gives AC 02: 300 & 0x7F is 0x2C,
  // marked to 0xAC, and 300 >> 7 is 2.
  NrbfStreamBuilder& String(std::string_view text) {
    std::size_t n = text.size();
    // The test comes last so that an empty text still writes its one length byte, 00.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      Byte(n ? (b | 0x80) : b);
    } while (n);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // Adds bytes as they are and marks no record, which suits array elements and fields that String
  // or Int32 could not write, such as an overlong length prefix.
  NrbfStreamBuilder& Raw(std::initializer_list<std::uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }

  // Takes 17 bytes: the type and four Int32 fields. The root id may name an object that is never
  // written.
  NrbfStreamBuilder& Header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
    return Start(Type::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(major).Int32(minor);
  }
  NrbfStreamBuilder& Library(std::int32_t id, std::string_view name) {
    return Start(Type::BinaryLibrary).Int32(id).String(name);
  }
  // Does not close the builder: a test can go on writing to get bytes after the end.
  NrbfStreamBuilder& End() { return Start(Type::MessageEnd); }

  // Class records: the record and its metadata; the caller writes the member values after it.
  NrbfStreamBuilder& ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                              const std::vector<Member>& members, std::int32_t lib) {
    Start(Type::ClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    MemberTypes(members);
    // The library id comes after the member types, whereas the system class records have none.
    return Int32(lib);
  }
  NrbfStreamBuilder& SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                                    const std::vector<Member>& members) {
    Start(Type::SystemClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    return MemberTypes(members);
  }
  // Gives names but no types, so the values after it must be records that state their own type,
  // such as TypedInt32 or ObjectString.
  NrbfStreamBuilder& ClassWithMembers(std::int32_t id, std::string_view name,
                                      const std::vector<std::string>& names, std::int32_t lib) {
    Start(Type::ClassWithMembers);
    ClassInfo(id, name, names);
    return Int32(lib);
  }
  NrbfStreamBuilder& SystemClassWithMembers(std::int32_t id, std::string_view name,
                                            const std::vector<std::string>& names) {
    Start(Type::SystemClassWithMembers);
    return ClassInfo(id, name, names);
  }
  // Carries no names or types. The values that follow must match the members of the class object
  // metadataId refers to.
  NrbfStreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId) {
    return Start(Type::ClassWithId).Int32(id).Int32(metadataId);
  }

  NrbfStreamBuilder& ObjectString(std::int32_t id, std::string_view text) {
    return Start(Type::BinaryObjectString).Int32(id).String(text);
  }
  NrbfStreamBuilder& Reference(std::int32_t id) { return Start(Type::MemberReference).Int32(id); }
  NrbfStreamBuilder& Null() { return Start(Type::ObjectNull); }
  // The count is a single byte, so a longer run needs NullMultiple.
  NrbfStreamBuilder& NullMultiple256(std::uint8_t count) { return Start(Type::ObjectNullMultiple256).Byte(count); }
  NrbfStreamBuilder& NullMultiple(std::int32_t count) { return Start(Type::ObjectNullMultiple).Int32(count); }
  NrbfStreamBuilder& TypedInt32(std::int32_t v) {
    return Start(Type::MemberPrimitiveTyped).Byte(static_cast<std::uint8_t>(Prim::Int32)).Int32(v);
  }
  NrbfStreamBuilder& TypedBool(bool v) {
    return Start(Type::MemberPrimitiveTyped).Byte(static_cast<std::uint8_t>(Prim::Boolean)).Bool(v);
  }

  // Array records: the header; the caller writes the elements after it.
  NrbfStreamBuilder& BinaryArray(std::int32_t id, engine::NrbfArrayType arrayType,
                                 const std::vector<std::int32_t>& lengths, const Member& element,
                                 const std::vector<std::int32_t>& lowerBounds = {}) {
    Start(Type::BinaryArray).Int32(id).Byte(static_cast<std::uint8_t>(arrayType));
    // The rank is taken from the number of lengths. Lower bounds go out exactly as given, so an
    // offset array type needs one for each dimension: lengths {2, 3} with bounds {5, -1} write 2,
    // 2, 3, 5, -1.
    Int32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t n : lengths) Int32(n);
    for (std::int32_t b : lowerBounds) Int32(b);
    Byte(static_cast<std::uint8_t>(element.kind));
    // The element's name is not written; arrays use just its kind and type information.
    return TypeInfo(element);
  }
  NrbfStreamBuilder& ArraySinglePrimitive(std::int32_t id, std::int32_t length, Prim type) {
    return Start(Type::ArraySinglePrimitive).Int32(id).Int32(length).Byte(static_cast<std::uint8_t>(type));
  }
  NrbfStreamBuilder& ArraySingleObject(std::int32_t id, std::int32_t length) {
    return Start(Type::ArraySingleObject).Int32(id).Int32(length);
  }
  NrbfStreamBuilder& ArraySingleString(std::int32_t id, std::int32_t length) {
    return Start(Type::ArraySingleString).Int32(id).Int32(length);
  }

  // Marks the start of a record of any type, for records the helpers above do not cover.
  NrbfStreamBuilder& Start(Type type) {
    // Noted before the type byte is added, so the offset points at that byte: after a Header at 0,
    // the next record starts at 17. Records nested as member values are marked as well.
    boundaries.push_back(bytes.size());
    return Byte(static_cast<std::uint8_t>(type));
  }

  // Refers to the live buffer, so later writes show through it and may invalidate pointers into
  // it.
  const std::vector<std::uint8_t>& Bytes() const { return bytes; }
  // Offsets at which each record begins, in order.
  const std::vector<std::size_t>& RecordStarts() const { return boundaries; }

 private:
  NrbfStreamBuilder& ClassInfo(std::int32_t id, std::string_view name, const std::vector<Member>& members) {
    Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& m : members) String(m.name);
    return *this;
  }
  // Writes the same layout as the overload above, for class records that carry no member types.
  NrbfStreamBuilder& ClassInfo(std::int32_t id, std::string_view name, const std::vector<std::string>& names) {
    Int32(id).String(name).Int32(static_cast<std::int32_t>(names.size()));
    for (const std::string& n : names) String(n);
    return *this;
  }
  NrbfStreamBuilder& MemberTypes(const std::vector<Member>& members) {
    // Two passes, because the kinds of all members come before the type information of the first.
    // For an Int32 member and an Object member that is both kind bytes, then the Int32 type byte,
    // and nothing for the Object.
    for (const Member& m : members) Byte(static_cast<std::uint8_t>(m.kind));
    for (const Member& m : members) TypeInfo(m);
    return *this;
  }
  NrbfStreamBuilder& TypeInfo(const Member& m) {
    switch (m.kind) {
      case Kind::Primitive:
      case Kind::PrimitiveArray: return Byte(static_cast<std::uint8_t>(m.primitive));
      case Kind::SystemClass: return String(m.className);
      case Kind::Class: return String(m.className).Int32(m.libraryId);
      // String, Object and the remaining kinds are complete with their kind byte.
      default: return *this;
    }
  }

  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> boundaries;
};

}  // namespace testing_support
