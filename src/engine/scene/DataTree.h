#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class DataTree;

// What a value in designers' data is. A number written without a fraction or an exponent that fits
// 64 bits (signed, or unsigned when it has no minus sign) is Whole; every other number is Real.
enum class DataKind : std::uint8_t { Null, Bool, Whole, Real, String, Array, Object };

// One value of a DataTree, read in place: a pointer into the tree, cheap to copy, valid as long as
// the tree lives. A default DataNode is absent (what Find gives for a missing key): it is no kind
// at all, and every Is... asks false of it.
class DataNode {
 public:
  DataNode() = default;

  explicit operator bool() const { return node_ != nullptr; }
  DataKind Kind() const;
  bool IsNull() const { return node_ && Kind() == DataKind::Null; }
  bool IsBool() const { return node_ && Kind() == DataKind::Bool; }
  bool IsWhole() const { return node_ && Kind() == DataKind::Whole; }
  bool IsNumber() const { return node_ && (Kind() == DataKind::Whole || Kind() == DataKind::Real); }
  bool IsString() const { return node_ && Kind() == DataKind::String; }
  bool IsArray() const { return node_ && Kind() == DataKind::Array; }
  bool IsObject() const { return node_ && Kind() == DataKind::Object; }

  // The reads below expect a value of their kind (false, 0 or "" otherwise).
  bool Bool() const;
  // A number as a double: a whole number converted, a real number as it was read.
  double Double() const;
  // A number converted straight to a float (a whole number is not rounded through a double first).
  float Float() const;
  // A whole number that fits T; nothing for anything else, a whole number out of T's range included.
  template <class T>
  std::optional<T> WholeAs() const;
  std::string_view String() const;

  // The elements of an array or the members of an object; 0 for anything else.
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // Element i of an array; absent past its end or for anything but an array.
  DataNode operator[](std::size_t i) const;
  // The value of an object's member; absent when there is none or this is no object.
  DataNode Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return static_cast<bool>(Find(key)); }
  // An object's members in the order they are read: sorted by key, byte by byte; of a key written
  // twice, the later value is kept.
  std::string_view KeyAt(std::size_t i) const;
  DataNode ValueAt(std::size_t i) const;
  // The place of a member, or npos.
  std::size_t IndexOf(std::string_view key) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Whether both name the same value of the same tree (not two equal values).
  bool SameValue(DataNode other) const { return node_ == other.node_; }

  // An array's elements in order, for range-for; none for anything else.
  class Iterator;
  Iterator begin() const;
  Iterator end() const;

  // The node behind the view, for the tree's own use.
  struct Node {
    std::uint32_t head;   // the stored kind in the low four bits, a length or count above
    std::uint32_t value;  // a small whole number, an index into the numbers, characters or nodes
  };

 private:
  friend class DataTree;
  DataNode(const Node* node, const DataTree* tree) : node_(node), tree_(tree) {}
  bool WholeParts(std::int64_t& signedValue, std::uint64_t& unsignedValue, bool& isUnsigned) const;

  const Node* node_ = nullptr;
  const DataTree* tree_ = nullptr;
};

class DataNode::Iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = DataNode;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = DataNode;

  Iterator(DataNode array, std::size_t at) : array_(array), at_(at) {}
  DataNode operator*() const { return array_[at_]; }
  Iterator& operator++() { return ++at_, *this; }
  Iterator operator++(int) {
    Iterator before = *this;
    ++at_;
    return before;
  }
  bool operator==(const Iterator& other) const { return at_ == other.at_; }

 private:
  DataNode array_;
  std::size_t at_;
};

inline DataNode::Iterator DataNode::begin() const { return {*this, 0}; }
inline DataNode::Iterator DataNode::end() const { return {*this, IsArray() ? Size() : 0}; }

// Designers' data parsed once and never changed: every value in one array of eight-byte nodes,
// the numbers that need more than 32 bits in another, every string in one character buffer (short
// strings that repeat, such as keys, stored once). The elements of an array, and the keys and
// values of an object, lie side by side, so element i and a key's search are direct reads.
class DataTree {
 public:
  // Text up to this size can be parsed (the data files' own cap is far below).
  static constexpr std::size_t kMaxTextBytes = (std::size_t{1} << 28) - 1;

  DataTree() = default;
  DataTree(DataTree&&) noexcept = default;
  DataTree& operator=(DataTree&&) noexcept = default;
  DataTree(const DataTree&) = delete;
  DataTree& operator=(const DataTree&) = delete;

  // JSON text (RFC 8259, UTF-8, an optional byte order mark first) straight into a tree. Anything
  // else is a DataError: "SOURCE: not valid JSON: line L, column C: what was wrong".
  static DataTree Parse(std::string_view text, std::string_view source);

  // The top value; absent for a tree that holds nothing.
  DataNode Root() const;
  // The heap the tree holds.
  std::size_t HeapBytes() const;

  class Builder;

 private:
  friend class DataNode;
  std::vector<DataNode::Node> nodes_;
  std::vector<std::uint64_t> numbers_;
  std::string chars_;
};

// Writes a tree value by value, as a parser reads it: containers open, take their values (an
// object a Key before each), and close. Used by the parser and by code that makes data in memory.
class DataTree::Builder {
 public:
  Builder();

  void Null();
  void Bool(bool value);
  void Whole(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Real(double value);
  void String(std::string_view value);
  void Key(std::string_view key);
  void BeginArray();
  void EndArray();
  void BeginObject();
  void EndObject();

  // The character buffer strings are written into, for a parser that unescapes in place: call
  // StringStart(), append the string's bytes to Chars(), then StringEnd(true) for a value or
  // StringEnd(false) for a key.
  std::string& Chars();
  void StringStart();
  void StringEnd(bool isValue);

  // Room for at most this many values and keys, strings of this many bytes and this many numbers
  // that need more than 32 bits, so that the tree is written in place instead of grown and copied.
  void Reserve(std::size_t nodes, std::size_t chars, std::size_t numbers);

  // The tree, once exactly one top value is written.
  DataTree Finish();

 private:
  using Node = DataNode::Node;
  struct Frame {
    std::size_t start;  // where the container's values begin on the stack
    bool isObject;
  };
  void Push(std::uint32_t kind, std::uint32_t size, std::uint32_t value);
  void PushNumber(std::uint32_t kind, std::uint64_t bits);
  std::uint32_t Intern(std::size_t start);
  void Close(bool isObject);

  DataTree tree_;
  std::vector<Node> stack_;   // values written and not yet placed: those of the open containers
  std::vector<Frame> frames_;
  std::vector<std::pair<Node, Node>> members_;  // an object's members while they are sorted
  std::vector<std::uint64_t> interned_;        // open hash table of short strings: offset << 32 | length + 1
  std::vector<std::uint32_t> internedHashes_;  // beside each entry, its hash
  std::size_t internedCount_ = 0;
  std::size_t stringStart_ = 0;
};

template <class T>
std::optional<T> DataNode::WholeAs() const {
  static_assert(std::is_integral_v<T>);
  std::int64_t s = 0;
  std::uint64_t u = 0;
  bool isUnsigned = false;
  if (!WholeParts(s, u, isUnsigned)) return std::nullopt;
  if (isUnsigned) {
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(u);
  }
  if constexpr (std::is_signed_v<T>) {
    if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return std::nullopt;
  } else {
    if (s < 0 || static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
      return std::nullopt;
  }
  return static_cast<T>(s);
}

}  // namespace engine
