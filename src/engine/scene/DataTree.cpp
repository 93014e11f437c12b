#include "engine/scene/DataTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/scene/DataError.h"

namespace engine {
namespace {

// The bits of one trivially copyable value as another of the same size (std::bit_cast, which the
// browser build's standard library lacks).
template <class To, class From>
To BitsAs(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// How a node is stored: a few kinds of DataKind have more than one form.
enum Stored : std::uint32_t {
  kNull,
  kFalse,
  kTrue,
  kSmallWhole,  // value: the number itself, 32 bits
  kWhole,       // value: index of an int64 in the numbers
  kBigWhole,    // value: index of a uint64 above the int64 range
  kReal,        // value: index of a double's bits
  kString,      // size: length; value: offset in the characters
  kArray,       // size: element count; value: index of the first element
  kObject,      // size: member count; value: index of the first key, each key followed by its value
};

constexpr std::uint32_t kKindBits = 4;
constexpr std::uint32_t kMaxSize = (std::uint32_t{1} << (32 - kKindBits)) - 1;
// Strings longer than this are not looked for among the stored ones: repeats are short.
constexpr std::size_t kMaxInternedBytes = 48;

std::uint32_t StoredOf(const DataNode::Node& n) { return n.head & ((1u << kKindBits) - 1); }
std::uint32_t SizeOf(const DataNode::Node& n) { return n.head >> kKindBits; }

}  // namespace

// --- DataNode

DataKind DataNode::Kind() const {
  switch (StoredOf(*node_)) {
    case kNull: return DataKind::Null;
    case kFalse:
    case kTrue: return DataKind::Bool;
    case kSmallWhole:
    case kWhole:
    case kBigWhole: return DataKind::Whole;
    case kReal: return DataKind::Real;
    case kString: return DataKind::String;
    case kArray: return DataKind::Array;
    default: return DataKind::Object;
  }
}

bool DataNode::Bool() const { return node_ && StoredOf(*node_) == kTrue; }

bool DataNode::WholeParts(std::int64_t& s, std::uint64_t& u, bool& isUnsigned) const {
  if (!node_) return false;
  switch (StoredOf(*node_)) {
    case kSmallWhole: s = static_cast<std::int32_t>(node_->value); isUnsigned = false; return true;
    case kWhole: s = static_cast<std::int64_t>(tree_->numbers_[node_->value]); isUnsigned = false; return true;
    case kBigWhole: u = tree_->numbers_[node_->value]; isUnsigned = true; return true;
    default: return false;
  }
}

double DataNode::Double() const {
  if (!node_) return 0;
  if (StoredOf(*node_) == kReal) return BitsAs<double>(tree_->numbers_[node_->value]);
  std::int64_t s = 0;
  std::uint64_t u = 0;
  bool isUnsigned = false;
  if (!WholeParts(s, u, isUnsigned)) return 0;
  return isUnsigned ? static_cast<double>(u) : static_cast<double>(s);
}

float DataNode::Float() const {
  if (!node_) return 0;
  if (StoredOf(*node_) == kReal) return static_cast<float>(BitsAs<double>(tree_->numbers_[node_->value]));
  std::int64_t s = 0;
  std::uint64_t u = 0;
  bool isUnsigned = false;
  if (!WholeParts(s, u, isUnsigned)) return 0;
  return isUnsigned ? static_cast<float>(u) : static_cast<float>(s);
}

std::string_view DataNode::String() const {
  if (!IsString()) return {};
  return std::string_view(tree_->chars_).substr(node_->value, SizeOf(*node_));
}

std::size_t DataNode::Size() const {
  if (!node_) return 0;
  const std::uint32_t stored = StoredOf(*node_);
  return stored == kArray || stored == kObject ? SizeOf(*node_) : 0;
}

DataNode DataNode::operator[](std::size_t i) const {
  if (!IsArray() || i >= SizeOf(*node_)) return {};
  return {&tree_->nodes_[node_->value + i], tree_};
}

std::string_view DataNode::KeyAt(std::size_t i) const {
  if (!IsObject() || i >= SizeOf(*node_)) return {};
  return DataNode(&tree_->nodes_[node_->value + 2 * i], tree_).String();
}

DataNode DataNode::ValueAt(std::size_t i) const {
  if (!IsObject() || i >= SizeOf(*node_)) return {};
  return {&tree_->nodes_[node_->value + 2 * i + 1], tree_};
}

std::size_t DataNode::IndexOf(std::string_view key) const {
  if (!node_ || StoredOf(*node_) != kObject) return npos;
  const std::size_t count = SizeOf(*node_);
  const Node* members = &tree_->nodes_[node_->value];
  const char* chars = tree_->chars_.data();
  // A component has a handful of fields: a look at each key's length first is cheaper than a
  // binary search; a long object is searched by halves (its keys are sorted).
  if (count <= 12) {
    for (std::size_t i = 0; i < count; ++i) {
      const Node& k = members[2 * i];
      if (SizeOf(k) == key.size() && (key.empty() || std::memcmp(chars + k.value, key.data(), key.size()) == 0))
        return i;
    }
    return npos;
  }
  std::size_t low = 0, high = count;
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const int order = KeyAt(mid).compare(key);
    if (order == 0) return mid;
    if (order < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return npos;
}

DataNode DataNode::Find(std::string_view key) const {
  const std::size_t i = IndexOf(key);
  return i == npos ? DataNode() : ValueAt(i);
}

// --- DataTree

DataNode DataTree::Root() const {
  if (nodes_.empty()) return {};
  return {&nodes_.back(), this};
}

std::size_t DataTree::HeapBytes() const {
  return nodes_.capacity() * sizeof(DataNode::Node) + numbers_.capacity() * sizeof(std::uint64_t) +
         (chars_.capacity() > 15 ? chars_.capacity() + 1 : 0);
}

// --- DataTree::Builder

DataTree::Builder::Builder() : interned_(256, 0), internedHashes_(256, 0) {}

void DataTree::Builder::Push(std::uint32_t kind, std::uint32_t size, std::uint32_t value) {
  if (size > kMaxSize) throw DataError("a value holds too many elements or characters");
  stack_.push_back({kind | (size << kKindBits), value});
}

void DataTree::Builder::PushNumber(std::uint32_t kind, std::uint64_t bits) {
  if (tree_.numbers_.size() >= 0xFFFFFFFFu) throw DataError("too many numbers");
  Push(kind, 0, static_cast<std::uint32_t>(tree_.numbers_.size()));
  tree_.numbers_.push_back(bits);
}

void DataTree::Builder::Reserve(std::size_t nodes, std::size_t chars, std::size_t numbers) {
  tree_.nodes_.reserve(nodes);
  tree_.numbers_.reserve(numbers);
  tree_.chars_.reserve(chars);
  stack_.reserve(256);
}

void DataTree::Builder::Null() { Push(kNull, 0, 0); }
void DataTree::Builder::Bool(bool value) { Push(value ? kTrue : kFalse, 0, 0); }

void DataTree::Builder::Whole(std::int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX)
    Push(kSmallWhole, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  else
    PushNumber(kWhole, static_cast<std::uint64_t>(value));
}

void DataTree::Builder::Unsigned(std::uint64_t value) {
  if (value <= static_cast<std::uint64_t>(INT64_MAX))
    Whole(static_cast<std::int64_t>(value));
  else
    PushNumber(kBigWhole, value);
}

void DataTree::Builder::Real(double value) { PushNumber(kReal, BitsAs<std::uint64_t>(value)); }

std::string& DataTree::Builder::Chars() { return tree_.chars_; }

void DataTree::Builder::StringStart() { stringStart_ = tree_.chars_.size(); }

void DataTree::Builder::String(std::string_view value) {
  StringStart();
  tree_.chars_.append(value);
  StringEnd(true);
}

void DataTree::Builder::Key(std::string_view key) {
  StringStart();
  tree_.chars_.append(key);
  StringEnd(false);
}

void DataTree::Builder::StringEnd(bool) {
  const std::size_t length = tree_.chars_.size() - stringStart_;
  if (length > kMaxSize || tree_.chars_.size() > 0xFFFFFFFFu) throw DataError("a string is too long");
  const std::uint32_t offset = length <= kMaxInternedBytes ? Intern(stringStart_) : static_cast<std::uint32_t>(stringStart_);
  Push(kString, static_cast<std::uint32_t>(length), offset);
}

// The offset of an equal string already stored, the new one's bytes dropped; or the new one's,
// now findable.
std::uint32_t DataTree::Builder::Intern(std::size_t start) {
  const char* chars = tree_.chars_.data();
  const std::size_t length = tree_.chars_.size() - start;
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(chars[start + i])) * 16777619u;
  // Entries are offset << 32 | length + 1 (no entry is 0), each beside its hash.
  std::size_t mask = interned_.size() - 1;
  std::size_t slot = hash & mask;
  for (; interned_[slot] != 0; slot = (slot + 1) & mask) {
    const std::uint64_t entry = interned_[slot];
    if (internedHashes_[slot] != hash || (entry & 0xFFFFFFFFu) != length + 1) continue;
    const std::size_t offset = static_cast<std::size_t>(entry >> 32);
    if (length == 0 || std::memcmp(chars + offset, chars + start, length) == 0) {
      tree_.chars_.resize(start);
      return static_cast<std::uint32_t>(offset);
    }
  }
  const std::uint64_t entry = static_cast<std::uint64_t>(start) << 32 | (length + 1);
  if (2 * (internedCount_ + 1) <= interned_.size()) {
    interned_[slot] = entry;
    internedHashes_[slot] = hash;
  } else {
    std::vector<std::uint64_t> entries(interned_.size() * 2, 0);
    std::vector<std::uint32_t> hashes(entries.size(), 0);
    entries.swap(interned_);
    hashes.swap(internedHashes_);
    mask = interned_.size() - 1;
    auto insert = [&](std::uint64_t e, std::uint32_t h) {
      std::size_t i = h & mask;
      while (interned_[i] != 0) i = (i + 1) & mask;
      interned_[i] = e;
      internedHashes_[i] = h;
    };
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] != 0) insert(entries[i], hashes[i]);
    insert(entry, hash);
  }
  ++internedCount_;
  return static_cast<std::uint32_t>(start);
}

void DataTree::Builder::BeginArray() { frames_.push_back({stack_.size(), false}); }
void DataTree::Builder::BeginObject() { frames_.push_back({stack_.size(), true}); }
void DataTree::Builder::EndArray() { Close(false); }
void DataTree::Builder::EndObject() { Close(true); }

void DataTree::Builder::Close(bool isObject) {
  if (frames_.empty() || frames_.back().isObject != isObject) throw DataError("a container closed that was not open");
  const std::size_t start = frames_.back().start;
  frames_.pop_back();
  std::vector<Node>& nodes = tree_.nodes_;
  const std::size_t first = nodes.size();
  if (first > 0xFFFFFFFFu) throw DataError("too many values");
  std::size_t count = stack_.size() - start;
  if (!isObject) {
    nodes.insert(nodes.end(), stack_.begin() + static_cast<std::ptrdiff_t>(start), stack_.end());
  } else {
    if (count % 2) throw DataError("an object's key has no value");
    const std::size_t pairs = count / 2;
    const char* chars = tree_.chars_.data();
    auto key = [&](const Node& k) { return std::string_view(chars + k.value, SizeOf(k)); };
    // Sorted by key, stably, so that of a key written twice the later value ends last and is the
    // one kept. Objects are small: an insertion sort in place, unless one is long.
    Node* m = stack_.data() + start;
    if (pairs <= 32) {
      for (std::size_t i = 1; i < pairs; ++i) {
        const Node k = m[2 * i], v = m[2 * i + 1];
        std::size_t j = i;
        for (; j > 0 && key(k) < key(m[2 * (j - 1)]); --j) m[2 * j] = m[2 * j - 2], m[2 * j + 1] = m[2 * j - 1];
        m[2 * j] = k, m[2 * j + 1] = v;
      }
    } else {
      members_.clear();
      for (std::size_t i = 0; i < pairs; ++i) members_.emplace_back(m[2 * i], m[2 * i + 1]);
      std::stable_sort(members_.begin(), members_.end(),
                       [&](const std::pair<Node, Node>& a, const std::pair<Node, Node>& b) { return key(a.first) < key(b.first); });
      for (std::size_t i = 0; i < pairs; ++i) m[2 * i] = members_[i].first, m[2 * i + 1] = members_[i].second;
    }
    count = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
      if (i + 1 < pairs && key(m[2 * i]) == key(m[2 * i + 2])) continue;
      nodes.push_back(m[2 * i]);
      nodes.push_back(m[2 * i + 1]);
      ++count;
    }
  }
  stack_.resize(start);
  Push(isObject ? kObject : kArray, static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(first));
}

DataTree DataTree::Builder::Finish() {
  if (!frames_.empty() || stack_.size() != 1) throw DataError("a tree needs exactly one top value");
  tree_.nodes_.push_back(stack_.back());
  stack_.clear();
  // The reserve is an upper bound that punctuation inside strings raises a little: a copy to the
  // exact size only when that was more than a little.
  if (tree_.nodes_.capacity() > tree_.nodes_.size() + tree_.nodes_.size() / 16) tree_.nodes_.shrink_to_fit();
  tree_.numbers_.shrink_to_fit();
  tree_.chars_.shrink_to_fit();
  return std::move(tree_);
}

// --- the parser

namespace {

// The bytes a string holds as they are: all but the quote, the backslash, control bytes and bytes
// past ASCII (which are checked as UTF-8).
constexpr struct PlainBytes {
  bool plain[256];
  constexpr PlainBytes() : plain() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
} kPlain;

// Whole numbers up to 2^53 are exact in a double, and so are 10^0 .. 10^22.
constexpr std::uint64_t kMaxExactWhole = std::uint64_t{1} << 53;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class Parser {
 public:
  Parser(std::string_view text, std::string_view source) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), source_(source) {}

  DataTree Run() {
    if (static_cast<std::size_t>(end_ - begin_) > DataTree::kMaxTextBytes) Fail("the text is too long");
    // A UTF-8 byte order mark may open the text.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    // Every value but the top one follows a comma or opens a container's list, every key comes
    // before a colon, and most numbers that take more than 32 bits hold a point: a bound for the
    // tree, read in one quick pass, spares growing its arrays (and mapping fresh pages) as it fills.
    std::size_t marks = 1, points = 0;
    for (const char* q = p_; q != end_; ++q) {
      const char c = *q;
      marks += (c == ',') + (c == ':') + (c == '[') + (c == '{');
      points += c == '.';
    }
    builder_.Reserve(marks, static_cast<std::size_t>(end_ - p_), points + 16);
    // Open containers, innermost last: true for an object.
    std::vector<std::uint8_t> open;
    while (true) {
      // A value.
      SkipSpace();
      if (p_ == end_) Fail("expected a value, the text ends");
      switch (*p_) {
        case '{':
          ++p_;
          builder_.BeginObject();
          SkipSpace();
          if (p_ != end_ && *p_ == '}') {
            ++p_;
            builder_.EndObject();
            break;
          }
          open.push_back(true);
          Member();
          continue;
        case '[':
          ++p_;
          builder_.BeginArray();
          SkipSpace();
          if (p_ != end_ && *p_ == ']') {
            ++p_;
            builder_.EndArray();
            break;
          }
          open.push_back(false);
          continue;
        case '"': String(true); break;
        case 't': Literal("true"), builder_.Bool(true); break;
        case 'f': Literal("false"), builder_.Bool(false); break;
        case 'n': Literal("null"), builder_.Null(); break;
        default:
          if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
            Number();
            break;
          }
          Fail("expected a value, got " + Shown(*p_));
      }
      // After a value: the next one, the end of containers, or the end of the text.
      while (true) {
        SkipSpace();
        if (open.empty()) {
          if (p_ != end_) Fail("expected the end of the text after the value, got " + Shown(*p_));
          return builder_.Finish();
        }
        if (p_ == end_) Fail(open.back() ? "expected ',' or '}', the text ends" : "expected ',' or ']', the text ends");
        const char c = *p_;
        if (c == ',') {
          ++p_;
          if (open.back()) Member();
          break;
        }
        if (c == (open.back() ? '}' : ']')) {
          ++p_;
          open.back() ? builder_.EndObject() : builder_.EndArray();
          open.pop_back();
          continue;
        }
        Fail(std::string(open.back() ? "expected ',' or '}'" : "expected ',' or ']'") + " after a value, got " +
             Shown(c));
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    std::size_t line = 1;
    const char* lineStart = begin_;
    for (const char* q = begin_; q < p_; ++q)
      if (*q == '\n') ++line, lineStart = q + 1;
    throw DataError(std::string(source_) + ": not valid JSON: line " + std::to_string(line) + ", column " +
                    std::to_string(p_ - lineStart + 1) + ": " + what);
  }

  static std::string Shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    static const char* kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
  }

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // A key and its colon; the value follows.
  void Member() {
    SkipSpace();
    if (p_ == end_) Fail("expected a key, the text ends");
    if (*p_ != '"') Fail("expected a key in double quotes, got " + Shown(*p_));
    String(false);
    SkipSpace();
    if (p_ == end_) Fail("expected ':' after a key, the text ends");
    if (*p_ != ':') Fail("expected ':' after a key, got " + Shown(*p_));
    ++p_;
  }

  void Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      Fail("expected a value, got " + Shown(*p_));
    p_ += word.size();
  }

  unsigned Hex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      if (p_ == end_) Fail("a unicode escape needs four hexadecimal digits, the text ends");
      const char c = *p_;
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        d = static_cast<unsigned>((c | 0x20) - 'a' + 10);
      else
        Fail("a unicode escape needs four hexadecimal digits, got " + Shown(c));
      code = code * 16 + d;
    }
    return code;
  }

  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // The bytes after a UTF-8 lead byte at p_: how many, and the range the first of them must lie in
  // (which refuses overlong forms, surrogates and code points past U+10FFFF).
  void Utf8() {
    const auto lead = static_cast<unsigned char>(*p_);
    int more;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      Fail("a string holds a byte that is not UTF-8: " + Shown(*p_));
    }
    const char* start = p_;
    ++p_;
    for (int i = 0; i < more; ++i, ++p_) {
      if (p_ == end_) Fail("a string holds a UTF-8 character cut short, the text ends");
      const auto b = static_cast<unsigned char>(*p_);
      if (b < low || b > high) Fail("a string holds a byte that is not UTF-8: " + Shown(*p_));
      low = 0x80, high = 0xBF;
    }
    builder_.Chars().append(start, static_cast<std::size_t>(p_ - start));
  }

  void String(bool isValue) {
    ++p_;  // the opening quote
    builder_.StringStart();
    std::string& out = builder_.Chars();
    while (true) {
      // The plain run up to the next quote, escape, control byte or byte past ASCII.
      const char* run = p_;
      while (p_ != end_ && kPlain.plain[static_cast<unsigned char>(*p_)]) ++p_;
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_) Fail("a string is not closed, the text ends");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        builder_.StringEnd(isValue);
        return;
      }
      if (c >= 0x80) {
        Utf8();
        continue;
      }
      if (c < 0x20) Fail("a string holds a control character, which must be escaped: " + Shown(*p_));
      ++p_;  // the backslash
      if (p_ == end_) Fail("a string is not closed, the text ends");
      const char e = *p_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          ++p_;
          unsigned code = Hex4();
          if (code >= 0xDC00 && code <= 0xDFFF) Fail("a unicode escape is the second half of a surrogate pair alone");
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              Fail("a unicode escape of the first half of a surrogate pair must be followed by its second half");
            p_ += 2;
            const unsigned second = Hex4();
            if (second < 0xDC00 || second > 0xDFFF)
              Fail("a unicode escape of the first half of a surrogate pair must be followed by its second half");
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
          }
          AppendUtf8(out, code);
          continue;
        }
        default: Fail("a string holds an unknown escape after its backslash: " + Shown(e));
      }
      ++p_;
    }
  }

  void Number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') Fail("a number needs a digit after its sign");
    // The whole part: 0 alone or digits without a leading zero.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        const auto d = static_cast<std::uint64_t>(*p_ - '0');
        if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
        magnitude = magnitude * 10 + d;
        ++p_;
      }
    }
    // The digits of a real number as one whole number, and the power of ten that scales it.
    std::uint64_t digits = magnitude;
    bool digitsExact = !overflow && magnitude <= kMaxExactWhole;
    int scale = 0;
    bool real = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') Fail("a number needs a digit after its decimal point");
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        if (digitsExact) {
          digits = digits * 10 + static_cast<std::uint64_t>(*p_ - '0');
          digitsExact = digits <= kMaxExactWhole;
          --scale;
        }
        ++p_;
      }
      real = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      bool below = false;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) below = *p_++ == '-';
      if (p_ == end_ || *p_ < '0' || *p_ > '9') Fail("a number needs a digit in its exponent");
      int exponent = 0;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
        ++p_;
      }
      scale += below ? -exponent : exponent;
      real = true;
    }
    // A digit right after a lone 0 ("012") is refused as the next token would be.
    if (!real && !overflow) {
      if (!negative) {
        builder_.Unsigned(magnitude);
        return;
      }
      if (magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
        builder_.Whole(magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                              : -static_cast<std::int64_t>(magnitude));
        return;
      }
    }
    // A real number, or a whole one past 64 bits: the nearest double. Digits that a double holds
    // exactly, scaled by a power of ten it holds exactly, take one rounding: the nearest double.
    if (real && digitsExact && scale >= -22 && scale <= 22) {
      const double value = scale >= 0 ? static_cast<double>(digits) * kExactPowersOfTen[scale]
                                      : static_cast<double>(digits) / kExactPowersOfTen[-scale];
      builder_.Real(negative ? -value : value);
      return;
    }
    // The text has JSON's number form, which strtod reads in the "C" locale the game never changes,
    // rounding to nearest (and too small ones towards zero). Not std::from_chars: some standard
    // libraries (libc++ 13, the browser build's) have none for floating point.
    const std::string copy(start, p_);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) Fail("a number too large for a double: " + std::string(start, p_));
    builder_.Real(value);
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::string_view source_;
  DataTree::Builder builder_;
};

}  // namespace

DataTree DataTree::Parse(std::string_view text, std::string_view source) { return Parser(text, source).Run(); }

}  // namespace engine
