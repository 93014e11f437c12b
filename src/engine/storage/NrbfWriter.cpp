/*
 * Serialises a tree of classes, lists, enums and scalars into one MS-NRBF byte stream. The header,
 * library and root class go out first; then a first-in, first-out queue is drained, in which a
 * list queues its backing array and an array queues its items. Strings and enums are written in
 * place, lists as references to ids reserved ahead of their records. Metadata is written in full
 * once per class layout, enum name or list item class, and later records point back to it. The
 * queue and the layout table point into the caller's tree, which must stay unchanged until the
 * stream is finished.
 */
#include "engine/storage/NrbfWriter.h"

#include <deque>
#include <map>

#include "engine/storage/NrbfTypes.h"

namespace engine {
namespace {

// Good for a single Run: ids, metadata tables and output are not reset, and the buffer is moved
// out at the end. The library name is held by reference and must outlive the object.
class Emitter {
 public:
  explicit Emitter(const std::string& libraryName) : libraryName_(libraryName) {}

  std::vector<std::uint8_t> Run(const NrbfOutClass& root) {
    // The root takes id 1 and the library id 2. The root's id is reserved first because the header
    // names it before its record exists.
    const std::int32_t rootId = nextId_++;
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);

    // Written before any class record, since those name their library by this id.
    libraryId_ = nextId_++;
    Record(NrbfRecordType::BinaryLibrary);
    Int32(libraryId_);
    String(libraryName_);

    WriteClass(root, rootId);
    while (!pending_.empty()) {
      // Copied out because pop_front destroys the front element, and the write calls below append
      // to the same queue.
      const Pending next = pending_.front();
      pending_.pop_front();
      switch (next.kind) {
        case Pending::Kind::Class: WriteClass(*next.object, next.id); break;
        case Pending::Kind::List: WriteList(*next.list, next.id); break;
        case Pending::Kind::Array: WriteArray(*next.list, next.id); break;
      }
    }
    Record(NrbfRecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  struct Pending {
    enum class Kind { Class, List, Array } kind;
    std::int32_t id;
    // Set for Class entries, while list serves both List and Array; the unused pointer is null.
    const NrbfOutClass* object;
    const NrbfOutList* list;
  };

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Low byte first: 258 becomes 02 01 00 00. Shifting the unsigned copy gives negative numbers
    // their two's complement bytes, so -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // The length prefix counts bytes, not characters, in groups of seven bits, low group first, with
  // the high bit set while more follow: 300 becomes AC 02. The loop runs at least once, so an
  // empty text still writes a 00 length.
  void String(std::string_view text) {
    std::size_t length = text.size();
    do {
      std::uint8_t b = length & 0x7F;
      length >>= 7;
      if (length != 0) b |= 0x80;
      Byte(b);
    } while (length != 0);
    out_.insert(out_.end(), text.begin(), text.end());
  }
  void Kind(NrbfBinaryType kind) { Byte(static_cast<std::uint8_t>(kind)); }
  void Primitive(NrbfPrimitiveType type) { Byte(static_cast<std::uint8_t>(type)); }

  // A class already written with the same name and member layout is written again as ClassWithId.
  static bool SameLayout(const NrbfOutClass& a, const NrbfOutClass& b) {
    if (a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
      const NrbfOutValue& x = a.members[i].value;
      const NrbfOutValue& y = b.members[i].value;
      // Equal variant indexes are established here, so the std::get calls below cannot throw.
      if (a.members[i].name != b.members[i].name || x.index() != y.index()) return false;
      if (const auto* e = std::get_if<NrbfOutEnum>(&x); e && e->enumName != std::get<NrbfOutEnum>(y).enumName) {
        return false;
      }
      // Only the item class matters to the layout; the items and the null flag may differ between
      // objects sharing metadata.
      if (const auto* l = std::get_if<NrbfOutList>(&x); l && l->itemClass != std::get<NrbfOutList>(y).itemClass) {
        return false;
      }
    }
    return true;
  }

  void WriteClassWithId(std::int32_t id, std::int32_t metadataId) {
    Record(NrbfRecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
  }

  // Writes ClassWithId and returns true if `object`'s class was written before; else remembers
  // `id` as the record that will carry its metadata.
  bool ReuseClass(const NrbfOutClass& object, std::int32_t id) {
    // One name can have several layouts, for example when a member holds an integer in one object
    // and a string in another, so each layout keeps its own metadata id.
    auto& written = classes_[object.name];
    for (const auto& [first, metadataId] : written) {
      if (SameLayout(*first, object)) {
        WriteClassWithId(id, metadataId);
        return true;
      }
    }
    written.emplace_back(&object, id);
    return false;
  }

  // Does for enums and lists what ReuseClass does for classes, with the name alone deciding the
  // layout. On false the caller must write the full record under this id, as later records will
  // refer to it; on true the record head is already out and just the values remain.
  bool ReuseNamed(std::map<std::string, std::int32_t, std::less<>>& seen, std::string_view name, std::int32_t id) {
    const auto it = seen.find(name);
    if (it == seen.end()) {
      seen.emplace(std::string(name), id);
      return false;
    }
    WriteClassWithId(id, it->second);
    return true;
  }

  void WriteClass(const NrbfOutClass& object, std::int32_t id) {
    if (!ReuseClass(object, id)) {
      Record(NrbfRecordType::ClassWithMembersAndTypes);
      Int32(id);
      String(object.name);
      Int32(static_cast<std::int32_t>(object.members.size()));
      // Names, kinds and extra type information go out as three separate runs, all in member
      // order. The values below carry no names, so they must keep that order too.
      for (const NrbfOutMember& member : object.members) String(member.name);
      for (const NrbfOutMember& member : object.members) Kind(KindOf(member.value));
      for (const NrbfOutMember& member : object.members) TypeInfo(member.value);
      Int32(libraryId_);
    }
    for (const NrbfOutMember& member : object.members) Value(member.value);
  }

  static NrbfBinaryType KindOf(const NrbfOutValue& value) {
    // The cases are positions in the NrbfOutValue variant, so reordering its alternatives changes
    // the bytes written. The kind chosen here must agree with what TypeInfo writes for the same
    // value.
    switch (value.index()) {
      case 0:
      case 1: return NrbfBinaryType::Primitive;
      case 2: return NrbfBinaryType::String;
      case 3: return NrbfBinaryType::Class;
      default: return NrbfBinaryType::SystemClass;
    }
  }

  // A string matches no branch, as its kind needs no further information. An enum adds its name
  // and library id, a list just its class name.
  void TypeInfo(const NrbfOutValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) Primitive(NrbfPrimitiveType::Int32);
    if (std::holds_alternative<bool>(value)) Primitive(NrbfPrimitiveType::Boolean);
    if (const auto* e = std::get_if<NrbfOutEnum>(&value)) {
      String(e->enumName);
      Int32(libraryId_);
    }
    if (const auto* l = std::get_if<NrbfOutList>(&value)) {
      String(NrbfWriter::ListClassName(l->itemClass, libraryName_));
    }
  }

  void Value(const NrbfOutValue& value) {
    // Integers and booleans are bare bytes without a record type, because the class metadata
    // already declares them.
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      Int32(*i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
      Byte(*b ? 1 : 0);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      Record(NrbfRecordType::BinaryObjectString);
      // Each string gets a new id, and equal strings are written out again in full.
      Int32(nextId_++);
      String(*s);
    } else if (const auto* e = std::get_if<NrbfOutEnum>(&value)) {
      // A boxed value type is written where it stands, under the next id made negative.
      const std::int32_t id = -(nextId_++);
      // With the counter at 7, the first enum of a name is written in full as id -7. A later one
      // at 9 becomes a ClassWithId record with id -9 and metadata id -7, followed by its value.
      if (!ReuseNamed(enums_, e->enumName, id)) {
        Record(NrbfRecordType::ClassWithMembersAndTypes);
        Int32(id);
        String(e->enumName);
        Int32(1);
        String("value__");
        Kind(NrbfBinaryType::Primitive);
        Primitive(NrbfPrimitiveType::Int32);
        Int32(libraryId_);
      }
      Int32(e->value);
    } else if (const auto* l = std::get_if<NrbfOutList>(&value)) {
      // A null list takes no id and queues nothing.
      if (l->null) {
        Record(NrbfRecordType::ObjectNull);
        return;
      }
      // The id is reserved now and the list's record follows from the queue, so its contents do
      // not interrupt this object's member values.
      const std::int32_t id = nextId_++;
      Record(NrbfRecordType::MemberReference);
      Int32(id);
      pending_.push_back({Pending::Kind::List, id, nullptr, l});
    }
  }

  void WriteList(const NrbfOutList& list, std::int32_t id) {
    if (!ReuseNamed(lists_, list.itemClass, id)) {
      Record(NrbfRecordType::SystemClassWithMembersAndTypes);
      Int32(id);
      String(NrbfWriter::ListClassName(list.itemClass, libraryName_));
      Int32(3);
      String("_items");
      String("_size");
      String("_version");
      Kind(NrbfBinaryType::Class);
      Kind(NrbfBinaryType::Primitive);
      Kind(NrbfBinaryType::Primitive);
      String(list.itemClass + "[]");
      Int32(libraryId_);
      Primitive(NrbfPrimitiveType::Int32);
      Primitive(NrbfPrimitiveType::Int32);
    }
    // The values follow the metadata order: _items as a reference to the queued array, then _size
    // and _version.
    const std::int32_t arrayId = nextId_++;
    Record(NrbfRecordType::MemberReference);
    Int32(arrayId);
    pending_.push_back({Pending::Kind::Array, arrayId, nullptr, &list});
    // The number of real items, which can be less than the array length: five items give _size 5
    // and an array of 8.
    const auto size = static_cast<std::int32_t>(list.items.size());
    Int32(size);
    Int32(size);  // _version: one change per item added
  }

  void WriteArray(const NrbfOutList& list, std::int32_t id) {
    const std::uint32_t capacity = NrbfWriter::ListCapacity(list.items.size());
    Record(NrbfRecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<std::uint8_t>(NrbfArrayType::Single));
    Int32(1);
    Int32(static_cast<std::int32_t>(capacity));
    Kind(NrbfBinaryType::Class);
    String(list.itemClass);
    Int32(libraryId_);
    for (const NrbfOutClass& item : list.items) {
      // Items are referenced here and written later from the queue, so the references stay
      // together in list order.
      const std::int32_t itemId = nextId_++;
      Record(NrbfRecordType::MemberReference);
      Int32(itemId);
      pending_.push_back({Pending::Kind::Class, itemId, &item, nullptr});
    }
    // Nulls fill the unused slots so that the entries add up to the declared length. Three items
    // in 4 slots need one ObjectNull, five in 8 a run of 3 with a one-byte count, and 600 in 1024
    // a run of 424 with a four-byte count. A full array adds nothing.
    const std::uint32_t empty = capacity - static_cast<std::uint32_t>(list.items.size());
    if (empty == 1) {
      Record(NrbfRecordType::ObjectNull);
    } else if (empty >= 2 && empty <= 255) {
      Record(NrbfRecordType::ObjectNullMultiple256);
      Byte(static_cast<std::uint8_t>(empty));
    } else if (empty > 255) {
      Record(NrbfRecordType::ObjectNullMultiple);
      Int32(static_cast<std::int32_t>(empty));
    }
  }

  const std::string& libraryName_;
  std::vector<std::uint8_t> out_;
  std::deque<Pending> pending_;
  std::map<std::string, std::vector<std::pair<const NrbfOutClass*, std::int32_t>>, std::less<>> classes_;
  std::map<std::string, std::int32_t, std::less<>> enums_;
  std::map<std::string, std::int32_t, std::less<>> lists_;
  // One counter serves the library and all objects, so no two ids share a number even when an
  // enum's is negated.
  std::int32_t nextId_ = 1;
  std::int32_t libraryId_ = 0;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfOutClass& root) const {
  // A new Emitter for each call restarts the ids at 1 and shares no metadata between streams.
  return Emitter(libraryName_).Run(root);
}

std::string NrbfWriter::ListClassName(std::string_view itemClass, std::string_view libraryName) {
  return "System.Collections.Generic.List`1[[" + std::string(itemClass) + ", " +
         std::string(libraryName) + "]]";
}

// Follows the growth of a .NET List: 0 stays 0, 1 to 4 give 4, 5 gives 8 and 9 gives 16.
std::uint32_t NrbfWriter::ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  // Held in 64 bits so that doubling past 2^31 cannot wrap before the range check.
  std::uint64_t capacity = 4;
  while (capacity < count) capacity *= 2;
  // Past 2^31 the list cannot double any more; such a list is never written.
  return capacity > 0x7FFFFFFFu ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(capacity);
}

}  // namespace engine
