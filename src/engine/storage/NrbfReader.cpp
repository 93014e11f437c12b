/*
 * Decodes an MS-NRBF byte stream into an NrbfGraph, or into a failure whose message gives what was
 * wrong and mostly at which byte. NrbfReader::Read runs one Parser, whose cursor moves forward
 * through the records while nested values are read by recursion between its object, class, array
 * and value readers. Finished objects land in the graph under their ids, and whatever contains
 * them holds only a reference. References may point forward, so they are collected and checked for
 * missing targets and cycles after the last record. Lengths are compared with the bytes left, and
 * larger allocations charged to a memory budget, before memory is taken. Errors travel as
 * exceptions up to Read and go no further.
 */
#include "engine/storage/NrbfReader.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/PrintableText.h"
#include "engine/storage/NrbfByteReader.h"

namespace engine {
namespace {

// Carries a message out of any depth of the recursive parser. It does not derive from
// std::exception, so a handler for that type would miss it; NrbfReader::Read catches it by its own
// type.
struct ParseError {
  std::string message;
};

// Replaces every byte sequence that is not well-formed UTF-8 by U+FFFD, as the .NET decoder does.
std::string SanitizeUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // Length stays 0 for a byte that cannot start a sequence: a lone continuation byte (0x80 to
    // 0xBF) or 0xF8 and above. `min` is the smallest code point that needs this length, which
    // exposes overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
    }
    bool valid = length != 0 && i + length <= in.size();
    // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 the lead gives 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = valid ? c & (0x7F >> length) : 0;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(in[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Surrogates (D800 to DFFF) and values past 10FFFF fit the bit pattern but are not characters,
    // so they are replaced like any other bad sequence.
    valid = valid && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (valid) {
      out.append(in.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Step over one byte only, so that a good character right after a broken sequence is kept.
      // E2 82 41 gives two replacements and then "A". One input byte can therefore become three
      // output bytes, which String() allows for when it charges memory.
      ++i;
    }
  }
  return out;
}

// Gives nullptr for a byte that is no listed record type. The byte comes straight from the stream,
// so callers must expect that; DescribeRecord falls back to the number.
const char* RecordName(std::uint8_t type) {
  switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case NrbfRecordType::ClassWithId: return "ClassWithId";
    case NrbfRecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case NrbfRecordType::ClassWithMembers: return "ClassWithMembers";
    case NrbfRecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case NrbfRecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case NrbfRecordType::BinaryObjectString: return "BinaryObjectString";
    case NrbfRecordType::BinaryArray: return "BinaryArray";
    case NrbfRecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case NrbfRecordType::MemberReference: return "MemberReference";
    case NrbfRecordType::ObjectNull: return "ObjectNull";
    case NrbfRecordType::MessageEnd: return "MessageEnd";
    case NrbfRecordType::BinaryLibrary: return "BinaryLibrary";
    case NrbfRecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case NrbfRecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case NrbfRecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case NrbfRecordType::ArraySingleObject: return "ArraySingleObject";
    case NrbfRecordType::ArraySingleString: return "ArraySingleString";
    case NrbfRecordType::MethodCall: return "MethodCall";
    case NrbfRecordType::MethodReturn: return "MethodReturn";
  }
  return nullptr;
}

std::string DescribeRecord(std::uint8_t type) {
  const char* name = RecordName(type);
  return name != nullptr ? std::string(name) + " record" : "unknown record type " + std::to_string(type);
}

// Bytes an element of a primitive array takes at the least; a length is checked against it.
std::size_t MinimumSize(NrbfPrimitiveType type) {
  // The default covers the one-byte types and the two of varying size: a Char takes at least one
  // byte, and a Decimal is stored as a string, whose length prefix takes at least one. A size set
  // too high here would refuse good arrays.
  switch (type) {
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16: return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single: return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime: return 8;
    default: return 1;
  }
}

// What a node of a hash map costs beyond its value, about.
constexpr std::size_t kNodeOverhead = 16;

// What ReadValue found. A single ObjectNull has a null value and nullRun 0, while a run record of
// length one has nullRun 1, so the two stay distinguishable: a class member may be the first but
// not the second.
struct ValueRecord {
  NrbfValue value;
  std::uint32_t nullRun = 0;  // > 0 for ObjectNullMultiple records: that many null slots
};

// Reads one stream, once: Parse moves the graph out at the end, so a Parser is not reusable. Its
// methods share the cursor pos_, and each expects it just past what its caller has read.
class Parser {
 public:
  // The budget grows with the input: with an allowance of 1000 and 10 per input byte, a 50-byte
  // stream may take 1500. `budget_` keeps the total for the error message while `left_` counts
  // down. `left_` is initialized from `budget_`, so it must stay declared after it.
  Parser(std::span<const std::uint8_t> bytes, const NrbfReadLimits& limits)
      : bytes_(bytes),
        limits_(limits),
        budget_(limits.memoryAllowance + limits.memoryPerInputByte * bytes.size()),
        left_(budget_) {}

  // Reads the 17-byte header (a type byte and four 32-bit integers), then top-level records until
  // MessageEnd. That record must be the stream's last byte, and only there is the graph checked
  // and handed out.
  NrbfGraph Parse() {
    if (bytes_.empty()) Fail("empty file, not an MS-NRBF stream");
    const std::uint8_t first = U8();
    if (first != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
      Fail("not an MS-NRBF stream: it begins with " + DescribeRecord(first), 0);
    }
    // The root has not been read yet; Finish checks that an object with this id turned up.
    graph_.SetRootId(I32());
    I32();  // header id: only meaningful for remoting messages
    const std::int32_t major = I32();
    const std::int32_t minor = I32();
    if (major != NrbfReader::MajorVersion || minor != NrbfReader::MinorVersion) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    while (true) {
      // Tested before U8() so that a stream cut between two records is reported as lacking its
      // end, not as lacking one byte.
      if (pos_ == bytes_.size()) Fail("truncated: the stream ends without a MessageEnd record");
      const std::size_t start = pos_;
      const std::uint8_t type = U8();
      switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::MessageEnd:
          if (pos_ != bytes_.size()) {
            Fail(std::to_string(bytes_.size() - pos_) + " bytes follow the MessageEnd record");
          }
          Finish();
          // graph_ is a member, so without std::move the whole graph would be copied.
          return std::move(graph_);
        case NrbfRecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
          // The returned id is not needed at the top level: the object has already been registered
          // in the graph.
          ReadObject(type, 0);
          break;
        case NrbfRecordType::MethodCall:
        case NrbfRecordType::MethodReturn:
          Fail(DescribeRecord(type) + " has no place in a saved object graph", start);
        default:
          // Nulls, references and bare primitives end up here, as they mean something only inside
          // an object; so does a second stream header.
          Fail("unexpected " + DescribeRecord(type) + " between objects", start);
      }
    }
  }

 private:
  // Reports the cursor, which is already past whatever was just read. Callers that want the start
  // of a bad field save pos_ first and use the overload with a position.
  [[noreturn]] void Fail(const std::string& message) { Fail(message, pos_); }
  [[noreturn]] void Fail(const std::string& message, std::size_t at) {
    throw ParseError{message + " (at byte " + std::to_string(at) + ")"};
  }

  // Cannot wrap below zero, because pos_ is advanced only after a check against the bytes left.
  // New reading code must keep to that order.
  std::size_t Left() const { return bytes_.size() - pos_; }

  // Takes `count` items of `size` bytes from the memory budget, before they are allocated.
  void Charge(std::uint64_t count, std::size_t size) {
    // Multiplied in 64 bits: counts come from 32-bit fields and sizes are those of small
    // structures, so the product does not overflow. Nothing is given back when memory is freed;
    // the budget bounds the sum of charges, not the peak.
    const std::uint64_t cost = count * size;
    if (cost > left_) {
      Fail("the decoded objects would take more than " + std::to_string(budget_) + " bytes of memory for " +
           std::to_string(bytes_.size()) + " bytes of input");
    }
    left_ -= static_cast<std::size_t>(cost);
  }

  void Need(std::size_t count) {
    if (Left() < count) {
      Fail("truncated: " + std::to_string(count) + " bytes needed, " + std::to_string(Left()) + " left");
    }
  }

  std::uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }

  std::uint64_t Unsigned(std::size_t size) {
    Need(size);
    std::uint64_t value = 0;
    // Least significant byte first: 01 02 00 00 gives 0x0201, that is 513. Shifting byte by byte
    // makes the result independent of the machine's byte order and alignment. `size` must not
    // exceed 8.
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += size;
    return value;
  }

  void Skip(std::size_t count) {
    Need(count);
    pos_ += count;
  }

  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }

  // A count or length that the format stores as a signed 32-bit integer.
  std::uint32_t Count(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t value = I32();
    if (value < 0) Fail(std::string(what) + " is negative (" + std::to_string(value) + ")", at);
    return static_cast<std::uint32_t>(value);
  }

  // A count of items that each take at least `bytesEach` bytes of what is left.
  std::uint32_t CheckedCount(const char* what, std::size_t bytesEach) {
    const std::size_t at = pos_;
    const std::uint32_t count = Count(what);
    // Widened before multiplying, since a 32-bit product could wrap and let a huge count pass.
    // This lets the caller reserve memory for `count` items without trusting a number the stream
    // could not back up.
    if (static_cast<std::uint64_t>(count) * bytesEach > Left()) {
      Fail("truncated: " + std::string(what) + " " + std::to_string(count) + " is more than the " +
               std::to_string(Left()) + " bytes left can hold",
           at);
    }
    return count;
  }

  // Reads a length in groups of seven bits, lowest first, the high bit meaning that more follow.
  // AC 02 is 0x2C + (2 << 7) = 300. Unlike NrbfByteReader::String, this accepts a longer prefix
  // than needed: 80 00 is an empty string.
  std::string String() {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = U8();
      // The fifth byte supplies bits 28 to 30 only. Refusing anything above 0x07 shuts out both a
      // length past 2^31 - 1 and a sixth byte, so the loop ends here at the latest.
      if (shift == 28 && byte > 0x07) Fail("string length prefix out of range", at);
      length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (length > Left()) {
      Fail("truncated: a string of " + std::to_string(length) + " bytes with " + std::to_string(Left()) +
               " bytes left",
           at);
    }
    // A replaced byte becomes three.
    Charge(length, 3);
    const std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return SanitizeUtf8(raw);
  }

  NrbfPrimitiveType PrimitiveType(bool allowString) {
    const std::size_t at = pos_;
    const std::uint8_t code = U8();
    // Null and String have codes in the accepted range but are refused just below, since neither
    // is stored as an inline primitive. Primitive() relies on this and treats both as errors.
    const bool known = (code >= 1 && code <= 18 && code != 4);
    if (!known || code == static_cast<std::uint8_t>(NrbfPrimitiveType::Null) ||
        (!allowString && code == static_cast<std::uint8_t>(NrbfPrimitiveType::String))) {
      Fail("invalid primitive type " + std::to_string(code), at);
    }
    return static_cast<NrbfPrimitiveType>(code);
  }

  // Reads a bare value whose type is already known. Results are widened to a few kinds: signed
  // integers to int64, unsigned ones to uint64, both floating types to double, and Char and
  // Decimal to text.
  NrbfPrimitive Primitive(NrbfPrimitiveType type) {
    NrbfPrimitive p;
    p.type = type;
    switch (type) {
      case NrbfPrimitiveType::Boolean: p.value = U8() != 0; break;
      case NrbfPrimitiveType::Byte: p.value = Unsigned(1); break;
      // The narrow cast comes first to carry the sign: byte FF becomes -1 as an int8 and stays -1
      // when widened. Widened directly it would be 255.
      case NrbfPrimitiveType::SByte: p.value = static_cast<std::int64_t>(static_cast<std::int8_t>(Unsigned(1))); break;
      case NrbfPrimitiveType::Int16: p.value = static_cast<std::int64_t>(static_cast<std::int16_t>(Unsigned(2))); break;
      case NrbfPrimitiveType::UInt16: p.value = Unsigned(2); break;
      case NrbfPrimitiveType::Int32: p.value = static_cast<std::int64_t>(static_cast<std::int32_t>(Unsigned(4))); break;
      case NrbfPrimitiveType::UInt32: p.value = Unsigned(4); break;
      case NrbfPrimitiveType::Int64:
      case NrbfPrimitiveType::TimeSpan: p.value = static_cast<std::int64_t>(Unsigned(8)); break;
      case NrbfPrimitiveType::UInt64:
      case NrbfPrimitiveType::DateTime: p.value = Unsigned(8); break;
      case NrbfPrimitiveType::Single: {
        const auto raw = static_cast<std::uint32_t>(Unsigned(4));
        float f = 0;
        // Copies the bit pattern into the float; a cast would convert the integer's numeric value
        // instead.
        std::memcpy(&f, &raw, sizeof f);
        p.value = static_cast<double>(f);
        break;
      }
      case NrbfPrimitiveType::Double: {
        const std::uint64_t raw = Unsigned(8);
        double d = 0;
        std::memcpy(&d, &raw, sizeof d);
        p.value = d;
        break;
      }
      case NrbfPrimitiveType::Char: {
        const std::size_t at = pos_;
        const std::uint8_t lead = U8();
        // The lead byte alone tells how many bytes the character takes; 0 marks a byte that cannot
        // lead one.
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                   : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0) Fail("invalid UTF-8 in a Char", at);
        Need(length - 1);
        const std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + at), length);
        pos_ = at + length;
        std::string text = SanitizeUtf8(raw);
        // Text that comes back changed was malformed. A genuine U+FFFD (EF BF BD) is well formed,
        // comes back unchanged and is accepted.
        if (text != raw) Fail("invalid UTF-8 in a Char", at);
        p.value = std::move(text);
        break;
      }
      case NrbfPrimitiveType::Decimal: p.value = String(); break;
      case NrbfPrimitiveType::Null:
      case NrbfPrimitiveType::String: Fail("a primitive cannot be of type Null or String");
    }
    return p;
  }

  void ReadLibrary() {
    const std::size_t at = pos_;
    const std::int32_t id = I32();
    Charge(1, sizeof(std::pair<const std::int32_t, std::string>) + kNodeOverhead);
    std::string name = String();
    if (!graph_.AddLibrary(id, std::move(name))) {
      Fail("library id " + std::to_string(id) + " defined twice", at);
    }
  }

  // Each level of nesting costs stack frames, so without this limit a small stream of deeply
  // nested records could exhaust the call stack. A depth equal to the limit is still allowed.
  void CheckNesting(int depth) {
    if (depth > limits_.maxNesting) {
      Fail("records nested more than " + std::to_string(limits_.maxNesting) + " levels deep");
    }
  }

  // Reads an object record whose type byte has been read; returns its id.
  std::int32_t ReadObject(std::uint8_t type, int depth) {
    CheckNesting(depth);
    switch (static_cast<NrbfRecordType>(type)) {
      case NrbfRecordType::BinaryObjectString: {
        const std::size_t at = pos_;
        NrbfStringObject object;
        object.id = I32();
        CheckNewId(object.id, at);
        object.text = String();
        // Copied out first because the object is moved from in the next call.
        const std::int32_t id = object.id;
        Register(id, std::move(object), at);
        return id;
      }
      case NrbfRecordType::BinaryArray:
      case NrbfRecordType::ArraySinglePrimitive:
      case NrbfRecordType::ArraySingleObject:
      case NrbfRecordType::ArraySingleString:
        return ReadArray(static_cast<NrbfRecordType>(type), depth);
      default:
        return ReadClass(static_cast<NrbfRecordType>(type), depth);
    }
  }

  // Reads a class record and its member values. The parts follow in fixed order: id, class name,
  // member names, member types if the record has them, library id if it has one, then the values.
  // ClassWithId skips all but the id and values and shares the metadata of an earlier object.
  std::int32_t ReadClass(NrbfRecordType type, int depth) {
    const std::size_t at = pos_;
    NrbfClassObject object;
    if (type == NrbfRecordType::ClassWithId) {
      object.id = I32();
      const std::int32_t metadataId = I32();
      // Any class object read before will do, even one that itself came from ClassWithId, because
      // each is entered in metadata_ under its own id.
      const auto it = metadata_.find(metadataId);
      if (it == metadata_.end()) {
        Fail("ClassWithId " + std::to_string(object.id) + " reuses the metadata of object " +
                 std::to_string(metadataId) + ", which is not a class record read before it",
             at);
      }
      object.info = it->second;
    } else {
      Charge(1, sizeof(NrbfClassInfo) + kNodeOverhead);
      auto info = std::make_shared<NrbfClassInfo>();
      object.id = I32();
      info->name = String();
      // At least one byte each, the length prefix of the member's name.
      const std::uint32_t memberCount = CheckedCount("member count", 1);
      Charge(memberCount, sizeof(std::string));
      info->memberNames.reserve(memberCount);
      for (std::uint32_t i = 0; i < memberCount; ++i) info->memberNames.push_back(String());
      const bool typed = type == NrbfRecordType::ClassWithMembersAndTypes ||
                         type == NrbfRecordType::SystemClassWithMembersAndTypes;
      if (typed) ReadMemberTypes(*info, memberCount);
      if (type == NrbfRecordType::ClassWithMembersAndTypes || type == NrbfRecordType::ClassWithMembers) {
        const std::size_t libraryAt = pos_;
        const std::int32_t libraryId = I32();
        // The library record must come earlier in the stream; unlike object references, library
        // ids are not resolved later.
        if (!graph_.HasLibrary(libraryId)) {
          Fail("class " + info->name + " names library " + std::to_string(libraryId) +
                   ", which is not defined before it",
               libraryAt);
        }
        info->libraryId = libraryId;
      }
      object.info = std::move(info);
    }
    CheckNewId(object.id, at);
    // Entered before the values are read, so that an object nested in this one can reuse its
    // metadata, as a chain of nodes of one class does. It also reserves the id: a nested record
    // with the same id fails in CheckNewId although this object is not in the graph yet.
    metadata_.emplace(object.id, object.info);

    // No reserve for the values: a ClassWithId of 9 bytes may reuse metadata of many members, and
    // memory must grow only with the bytes actually read.
    const NrbfClassInfo& info = *object.info;
    // Each value twice over: the vector grows by doubling.
    Charge(info.memberNames.size(), 2 * sizeof(NrbfValue));
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
      // A member declared as a primitive is stored as bare bytes with no record type in front.
      // Anything else is a record of its own, including a primitive in a class without type
      // information, which arrives as MemberPrimitiveTyped.
      if (!info.memberTypes.empty() && info.memberTypes[i].kind == NrbfBinaryType::Primitive) {
        object.values.push_back(NrbfValue::Of(Primitive(info.memberTypes[i].primitive)));
      } else {
        const std::size_t valueAt = pos_;
        ValueRecord value = ReadValue(depth + 1);
        // A run fills consecutive array slots; a member is a single slot, so even a run of one is
        // refused.
        if (value.nullRun > 0) {
          Fail("a run of nulls as the value of member " + info.memberNames[i] + " of " + info.name, valueAt);
        }
        object.values.push_back(std::move(value.value));
      }
    }
    const std::int32_t id = object.id;
    Register(id, std::move(object), at);
    return id;
  }

  // Reads what follows a kind byte; the kinds under default have nothing more. The declared type
  // is only recorded: apart from choosing bare primitives it is not compared with the values read
  // later.
  NrbfMemberType TypeInfoFor(NrbfBinaryType kind) {
    NrbfMemberType type;
    type.kind = kind;
    switch (kind) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray: type.primitive = PrimitiveType(false); break;
      case NrbfBinaryType::SystemClass: type.className = String(); break;
      case NrbfBinaryType::Class:
        type.className = String();
        type.libraryId = I32();
        break;
      default: break;
    }
    return type;
  }

  NrbfBinaryType BinaryType() {
    const std::size_t at = pos_;
    const std::uint8_t code = U8();
    if (code > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
      Fail("invalid member type kind " + std::to_string(code), at);
    }
    return static_cast<NrbfBinaryType>(code);
  }

  // The stream holds the kind bytes of all members first and their details afterwards, hence two
  // passes. For kinds Primitive, String, Class that is three kind bytes, then a primitive code,
  // nothing for the String, then a class name and library id.
  void ReadMemberTypes(NrbfClassInfo& info, std::uint32_t memberCount) {
    Need(memberCount);
    std::vector<NrbfBinaryType> kinds;
    kinds.reserve(memberCount);
    for (std::uint32_t i = 0; i < memberCount; ++i) kinds.push_back(BinaryType());
    Charge(memberCount, sizeof(NrbfMemberType) + sizeof(NrbfBinaryType));
    info.memberTypes.reserve(memberCount);
    for (const NrbfBinaryType kind : kinds) info.memberTypes.push_back(TypeInfoFor(kind));
  }

  // Reads the four array records into one form. A BinaryArray states its rank, lengths and element
  // type; the single-dimension records have one length and take the element type from the record
  // type. Elements of several dimensions are numbered in one sequence, so a 3 by 4 array has
  // indexes 0 to 11.
  std::int32_t ReadArray(NrbfRecordType type, int depth) {
    const std::size_t at = pos_;
    NrbfArrayObject array;
    array.id = I32();
    std::uint64_t length = 0;
    if (type == NrbfRecordType::BinaryArray) {
      const std::size_t kindAt = pos_;
      const std::uint8_t arrayType = U8();
      if (arrayType > static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset)) {
        Fail("invalid array type " + std::to_string(arrayType), kindAt);
      }
      const std::size_t rankAt = pos_;
      const std::int32_t rank = I32();
      if (rank < 1 || rank > limits_.maxRank) Fail("invalid array rank " + std::to_string(rank), rankAt);
      Need(static_cast<std::size_t>(rank) * 4);
      Charge(static_cast<std::size_t>(rank), sizeof(std::int32_t));
      length = 1;
      for (std::int32_t r = 0; r < rank; ++r) {
        const std::uint32_t extent = Count("array length");
        array.lengths.push_back(static_cast<std::int32_t>(extent));
        length *= extent;
        // Checked after each factor: both factors are then below 2^31 and the product fits 64
        // bits. Checking only after the loop could see a value that had already wrapped.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
          Fail("array of more than 2^31 elements", rankAt);
        }
      }
      const auto kind = static_cast<NrbfArrayType>(arrayType);
      if (kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::JaggedOffset ||
          kind == NrbfArrayType::RectangularOffset) {
        Skip(static_cast<std::size_t>(rank) * 4);  // lower bounds: elements are kept by position
      }
      array.elementType = TypeInfoFor(BinaryType());
    } else {
      length = Count("array length");
      array.lengths.push_back(static_cast<std::int32_t>(length));
      if (type == NrbfRecordType::ArraySinglePrimitive) {
        array.elementType.kind = NrbfBinaryType::Primitive;
        array.elementType.primitive = PrimitiveType(false);
      } else {
        array.elementType.kind =
            type == NrbfRecordType::ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
      }
    }
    array.length = static_cast<std::uint32_t>(length);
    CheckNewId(array.id, at);

    if (array.elementType.kind == NrbfBinaryType::Primitive) {
      const std::size_t size = MinimumSize(array.elementType.primitive);
      // Must precede the reserve below, which would otherwise allocate for whatever length the
      // stream claims. An array of 1000 Int32 needs 4000 bytes left.
      if (length * size > Left()) {
        Fail("truncated: an array of " + std::to_string(length) + " " +
                 NrbfPrimitiveTypeName(array.elementType.primitive) +
                 " is more than the " + std::to_string(Left()) + " bytes left can hold",
             at);
      }
      Charge(length, sizeof(std::pair<std::uint32_t, NrbfValue>));
      array.entries.reserve(static_cast<std::size_t>(length));
      for (std::uint32_t i = 0; i < length; ++i) {
        array.entries.emplace_back(i, NrbfValue::Of(Primitive(array.elementType.primitive)));
      }
    } else {
      std::uint64_t index = 0;
      // The length is not compared with the bytes left here, since one short record can stand for
      // many nulls. Memory still follows the input, as only non-null elements are stored. With
      // length 5, a string, a run of 3 nulls and an object give entries at 0 and 4.
      while (index < length) {
        const std::size_t elementAt = pos_;
        ValueRecord element = ReadValue(depth + 1);
        if (element.nullRun > 0) {
          // `index` is below `length` here, so the subtraction cannot wrap; adding the run to
          // `index` first is what this avoids having to undo.
          if (element.nullRun > length - index) {
            Fail("a run of " + std::to_string(element.nullRun) + " nulls overflows an array of " +
                     std::to_string(length) + " elements",
                 elementAt);
          }
          index += element.nullRun;
        } else {
          if (!element.value.IsNull()) {
            Charge(1, sizeof(std::pair<std::uint32_t, NrbfValue>));
            array.entries.emplace_back(static_cast<std::uint32_t>(index), std::move(element.value));
          }
          ++index;
        }
      }
    }
    const std::int32_t id = array.id;
    Register(id, std::move(array), at);
    return id;
  }

  // A member value or array element that is a record of its own.
  ValueRecord ReadValue(int depth) {
    CheckNesting(depth);
    // Loops because library records may stand before the value they serve; they are stored and the
    // next record is tried.
    while (true) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8();
      switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
          // A nested object is registered on its own and replaced by a reference, so containers
          // hold nested and referenced objects alike. It needs no entry in references_, as it is
          // in the graph by the time its id is returned.
          return {NrbfValue::Reference(ReadObject(type, depth)), 0};
        case NrbfRecordType::MemberPrimitiveTyped:
          return {NrbfValue::Of(Primitive(PrimitiveType(false))), 0};
        case NrbfRecordType::MemberReference: {
          const std::int32_t id = I32();
          if (id == 0) Fail("reference to object id 0", at);
          Charge(2, sizeof(std::int32_t));
          // The target may come later in the stream, so only the id is noted; Finish looks it up.
          // The charge is for two ids because the vector grows by doubling.
          references_.push_back(id);
          return {NrbfValue::Reference(id), 0};
        }
        case NrbfRecordType::ObjectNull:
          return {NrbfValue::Null(), 0};
        case NrbfRecordType::ObjectNullMultiple256:
        case NrbfRecordType::ObjectNullMultiple: {
          const std::uint32_t count = type == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256)
                                          ? U8()
                                          : Count("null count");
          // A zero run would also be mistaken by callers for a single value, as nullRun 0 means
          // exactly that.
          if (count == 0) Fail("a run of zero nulls", at);
          return {NrbfValue::Null(), count};
        }
        case NrbfRecordType::MethodCall:
        case NrbfRecordType::MethodReturn:
          Fail(DescribeRecord(type) + " has no place in a saved object graph", at);
        default:
          Fail("unexpected " + DescribeRecord(type) + " where a value was expected", at);
      }
    }
  }

  void CheckNewId(std::int32_t id, std::size_t at) {
    if (id == 0) Fail("object id 0", at);
    // Both maps are needed: a class whose values are still being read is in metadata_ but not yet
    // in the graph, while strings and arrays appear only in the graph.
    if (graph_.Find(id) != nullptr || metadata_.find(id) != metadata_.end()) {
      Fail("object id " + std::to_string(id) + " defined twice", at);
    }
  }

  void Register(std::int32_t id, NrbfObject object, std::size_t at) {
    // The object's node in the graph, and its entry in the cycle check's map and path.
    Charge(1, sizeof(std::pair<const std::int32_t, NrbfObject>) + kNodeOverhead + 32);
    // Can still fail after CheckNewId: while an array's elements are read its id is in neither
    // map, so an element with the same id registers first and the array is refused here.
    if (!graph_.AddObject(id, std::move(object))) {
      Fail("object id " + std::to_string(id) + " defined twice", at);
    }
  }

  // Lists the ids an object refers to, replacing what `out` held. Strings have none, and an id
  // referred to twice is listed twice, which the cycle check tolerates.
  static void Children(const NrbfObject& object, std::vector<std::int32_t>& out) {
    out.clear();
    if (const auto* c = std::get_if<NrbfClassObject>(&object)) {
      for (const NrbfValue& v : c->values) {
        if (auto id = v.ReferenceId()) out.push_back(*id);
      }
    } else if (const auto* a = std::get_if<NrbfArrayObject>(&object)) {
      for (const auto& entry : a->entries) {
        if (auto id = entry.second.ReferenceId()) out.push_back(*id);
      }
    }
  }

  // References are resolved only once the whole stream has been read, since they may point
  // forward; then the graph_ must be closed and free of cycles.
  void Finish() {
    // Must run before the walk below, which dereferences the result of Find for each child.
    for (const std::int32_t id : references_) {
      if (graph_.Find(id) == nullptr) {
        throw ParseError{"dangling reference: object " + std::to_string(id) + " is not in the stream"};
      }
    }
    if (graph_.Root() == nullptr) {
      throw ParseError{"the root object " + std::to_string(graph_.RootId()) + " is not in the stream"};
    }

    // A depth-first walk with its own stack instead of recursion: references can chain objects
    // that are not nested in the stream, so the nesting limit does not bound the depth. OnPath
    // means the object is an ancestor of the one being looked at, Done that everything below it is
    // known to be free of cycles.
    enum : std::uint8_t { Unseen = 0, OnPath = 1, Done = 2 };
    std::unordered_map<std::int32_t, std::uint8_t> state;
    state.reserve(graph_.ObjectCount());
    struct Frame {
      std::int32_t id;
      std::vector<std::int32_t> children;
      std::size_t next = 0;
    };
    std::vector<Frame> path;
    // Starts from each object, not just the root, so that cycles among objects the root does not
    // reach are found too.
    for (const auto& [startId, startObject] : graph_.Objects()) {
      if (state[startId] != Unseen) continue;
      path.push_back({startId, {}, 0});
      Children(startObject, path.back().children);
      state[startId] = OnPath;
      while (!path.empty()) {
        // This reference dies when a frame is pushed below; nothing may use it after that.
        Frame& frame = path.back();
        if (frame.next == frame.children.size()) {
          state[frame.id] = Done;
          path.pop_back();
          continue;
        }
        const std::int32_t child = frame.children[frame.next++];
        std::uint8_t& childState = state[child];
        // With 1 to 2, 1 to 3 and 2 to 3, object 3 is Done when 1 comes to it, and sharing is
        // allowed. If 3 also referred to 1, then 1 would still be OnPath and the stream is
        // refused.
        if (childState == OnPath) {
          throw ParseError{"reference cycle through object " + std::to_string(child)};
        }
        if (childState == Done) continue;
        childState = OnPath;
        Frame next{child, {}, 0};
        Children(*graph_.Find(child), next.children);
        path.push_back(std::move(next));
      }
    }
  }

  // Not owned: the caller's bytes must outlive the parse. The graph keeps copies of its strings
  // and does not point into them.
  std::span<const std::uint8_t> bytes_;
  NrbfReadLimits limits_;
  std::size_t pos_ = 0;
  NrbfGraph graph_;
  // Class metadata by the id of each class object read so far, for ClassWithId to look up.
  std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> metadata_;
  std::vector<std::int32_t> references_;
  std::size_t budget_;
  std::size_t left_;
};

}  // namespace

// Judges by the 17 header bytes alone, so a stream Read would refuse for its version can be told
// apart from a damaged one. It does not look at what follows the header.
bool NrbfReader::BeginsWithLaterVersion(std::span<const std::uint8_t> bytes) {
  NrbfByteReader header(bytes);
  if (header.Byte() != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) return false;
  header.Int32();  // root id
  const std::int32_t headerId = header.Int32();
  const std::int32_t major = header.Int32();
  const std::int32_t minor = header.Int32();
  // A version field far out of reach is damage, not a release of ours.
  constexpr std::int32_t kHighestPlausibleMajor = 255;
  // The reads above give zeros once the bytes run out, so Ok() must be part of the verdict. The
  // comparison is by major version first: a higher minor counts only when the majors are equal.
  // The current version itself gives false.
  return header.Ok() && headerId == -1 && minor >= 0 && major <= kHighestPlausibleMajor &&
         (major > MajorVersion || (major == MajorVersion && minor > MinorVersion));
}

// Turns the outcome of a parse into a Result. On failure the partly built graph is destroyed with
// the Parser, so a caller gets a complete graph or none.
Result<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfReadLimits& limits) {
  try {
    return Parser(bytes, limits).Parse();
  } catch (const ParseError& error) {
    // Names in the message come from the file: one line, whatever bytes they hold.
    return Result<NrbfGraph>::Failure(PrintableText(error.message));
  } catch (const std::bad_alloc&) {
    // The budget limits what a stream may ask for, not what the machine can give, so an allocation
    // within it can still fail.
    return Result<NrbfGraph>::Failure("out of memory while decoding");
  } catch (const std::length_error&) {
    // Standard containers throw this instead of bad_alloc when asked for more than their maximum
    // size.
    return Result<NrbfGraph>::Failure("out of memory while decoding");
  }
}

}  // namespace engine
