/*
 * Checks the project's own JSON reader against nlohmann::json, which serves as the reference: a
 * text goes through both, and the two results are compared as dumped text, as numbers bit by bit,
 * or as the quoted form used in error lines. Malformed texts are first shown to be refused by the
 * reference, then the reader's message is matched for place and reason. Other tests read a tree
 * directly, where a wrong key, index or kind must give an empty answer, or build a tree from a
 * json value and turn it back. Trees are parsed from strings in memory, so no files are involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/DataError.h"
#include "engine/scene/DataTree.h"
#include "engine/scene/DataTreeJson.h"
#include "engine/scene/ShownValue.h"

namespace {

using engine::DataNode;
using engine::DataTree;

// Goes from text to tree to nlohmann value to dump. The dump is compared because nlohmann's ==
// calls 1 and 1.0 equal, while their dumps differ, so a number that changed its kind would
// otherwise pass unnoticed.
std::string Parsed(std::string_view text) { return engine::JsonFromTree(DataTree::Parse(text, "t.json").Root()).dump(); }

std::string Refusal(std::string_view text) {
  // Only a DataError counts as a refusal. Another exception type is not caught here and fails the
  // test that called.
  try {
    (void)DataTree::Parse(text, "t.json");
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "";
}

// The data once went through the general JSON parser, and the readers still see what it gave: each
// text here reads as the same values, kinds (whole or real) and key order.
TEST(DataTreeTest, TextReadsAsTheGeneralParserReadsIt) {
  // The number rows sit on the edges of the kinds. 18446744073709551615 is the largest unsigned
  // 64-bit value and stays whole, while 18446744073709551616 becomes a real; below zero,
  // -9223372036854775808 stays whole and -9223372036854775809 becomes a real. 1e-400 is too small
  // for a double and reads as zero, not as an error.
  const char* const texts[] = {
      "{}",
      "[]",
      "null",
      " \t\r\n[true, false, null] \n",
      "\xEF\xBB\xBF{\"a\": 1}",  // a byte order mark first
      R"({"b": 1, "a": {"d": [], "c": {}}, "B": 2, "\u00e9": 3, "_": 4})",
      R"({"b": 1, "a": 2, "b": 3})",  // a key written twice: the later value
      R"({"k": 1, "k": [2], "j": 0, "k": {"x": 3}})",
      R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude00", "a\u0000b", "é€😀"])",
      R"([0, -0, -0.0, 0.0, 1, -1, 1.5, 1e5, 1E+2, 1.5e-3, 2.5E-1])",
      R"([2147483647, 2147483648, -2147483648, -2147483649])",
      R"([9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616])",
      R"([-9223372036854775808, -9223372036854775809, 123456789012345678901234567890])",
      R"([1e-400, -1e-400, 4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 3.4028235e38, 1e39])",
      R"([0.1, 0.2, 0.30000000000000004, 123456.789e-3, 1152921573326323713])",
      R"([[[[[[[[[[[[1]]]]]]]]]]], {"a": {"b": {"c": [{"d": null}]}}}])",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // nlohmann's default object keeps its keys sorted, so both dumps list keys in byte order,
    // whatever order the text wrote them in.
    EXPECT_EQ(Parsed(text), nlohmann::json::parse(text).dump());
  }
}

// Each fault is refused in one line naming the file, the line and the column where it lies, and
// what was expected; every text here is refused by the general parser too.
TEST(DataTreeTest, MalformedTextIsRefusedWithItsPlace) {
  struct Case {
    // A std::string and not a const char*, because one case holds a NUL byte in its middle, where
    // a C string would end.
    std::string text;
    // Matched together with the ": " that follows it in the message, so "column 1" cannot pass for
    // "column 14".
    const char* place;  // "line L, column C"
    // May be just a part of the reason, since it is searched for anywhere in the message.
    const char* what;
  };
  const Case cases[] = {
      {"", "line 1, column 1", "expected a value, the text ends"},
      {"   ", "line 1, column 4", "expected a value, the text ends"},
      {"[1,]", "line 1, column 4", "expected a value, got ']'"},
      {"[1 2]", "line 1, column 4", "expected ',' or ']' after a value, got '2'"},
      {"{\"a\" 1}", "line 1, column 6", "expected ':' after a key, got '1'"},
      {"{a: 1}", "line 1, column 2", "expected a key in double quotes, got 'a'"},
      {"{\"a\": 1,}", "line 1, column 9", "expected a key in double quotes, got '}'"},
      {"{\"a\": 1", "line 1, column 8", "expected ',' or '}', the text ends"},
      {"[1] x", "line 1, column 5", "expected the end of the text after the value, got 'x'"},
      {"[1]]", "line 1, column 4", "expected the end of the text"},
      {"{\n  \"a\": [1,\n   x]\n}", "line 3, column 4", "expected a value, got 'x'"},
      {"tru", "line 1, column 1", "expected a value"},
      {"nul", "line 1, column 1", "expected a value"},
      {"True", "line 1, column 1", "expected a value, got 'T'"},
      {"01", "line 1, column 2", "expected the end of the text after the value, got '1'"},
      {"[-]", "line 1, column 3", "a number needs a digit after its sign"},
      {"1.", "line 1, column 3", "a number needs a digit after its decimal point"},
      {".5", "line 1, column 1", "expected a value, got '.'"},
      {"+1", "line 1, column 1", "expected a value, got '+'"},
      {"1e", "line 1, column 3", "a number needs a digit in its exponent"},
      {"1e+", "line 1, column 4", "a number needs a digit in its exponent"},
      {"[1e400]", "line 1, column 7", "a number too large for a double: 1e400"},
      {"[-1e400]", "line 1, column 8", "a number too large for a double: -1e400"},
      {"\"abc", "line 1, column 5", "a string is not closed, the text ends"},
      {"\"a\nb\"", "line 1, column 3", "a string holds a control character, which must be escaped: byte 0x0a"},
      {std::string("\"a\0b\"", 5), "line 1, column 3", "a control character"},
      {"\"\\x\"", "line 1, column 3", "a string holds an unknown escape after its backslash: 'x'"},
      {"\"\\u12g4\"", "line 1, column 6", "a unicode escape needs four hexadecimal digits, got 'g'"},
      {"\"\\u12", "line 1, column 6", "a unicode escape needs four hexadecimal digits, the text ends"},
      {"\"\\ud800\"", "line 1, column 8", "must be followed by its second half"},
      {"\"\\ud800\\u0041\"", "line 1, column 14", "must be followed by its second half"},
      {"\"\\udc00\\ud800\"", "line 1, column 8", "the second half of a surrogate pair alone"},
      {"\"\xC0\xAF\"", "line 1, column 2", "a string holds a byte that is not UTF-8: byte 0xc0"},          // overlong
      {"\"\xE0\x80\xAF\"", "line 1, column 3", "not UTF-8: byte 0x80"},                                    // overlong
      {"\"\xED\xA0\x80\"", "line 1, column 3", "not UTF-8: byte 0xa0"},                                    // a surrogate
      {"\"\xF4\x90\x80\x80\"", "line 1, column 3", "not UTF-8: byte 0x90"},                                // past U+10FFFF
      {"\"\xE2\x82\"", "line 1, column 4", "not UTF-8: '\"'"},                                        // cut short
      {"\"\xE2\x82", "line 1, column 4", "a UTF-8 character cut short, the text ends"},
      {"\"\x80\"", "line 1, column 2", "not UTF-8: byte 0x80"},
      {"\xEF\xBB[1]", "line 1, column 1", "expected a value, got byte 0xef"},
      {std::string(100000, '[') + "1" + std::string(99999, ']'), "line 1, column 200001", "expected ',' or ']', the text ends"},
  };
  for (const Case& c : cases) {
    // Cut to 40 bytes, as the deeply nested case would put 200000 brackets into a failure report.
    SCOPED_TRACE(c.text.substr(0, 40));
    // Guards the table itself: a text that the reference accepts would not be a fair example of
    // malformed JSON.
    EXPECT_FALSE(nlohmann::json::accept(c.text)) << "the general parser accepts it";
    const std::string message = Refusal(c.text);
    // Calling rfind with position 0 asks whether the message starts with this prefix, so the file
    // name and the place must come first.
    EXPECT_EQ(message.rfind("t.json: not valid JSON: " + std::string(c.place) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
    // Read as unsigned char so that bytes from 0x80 up compare as large numbers. Raw input bytes
    // must show up in the message as text such as "byte 0xc0".
    for (const unsigned char ch : message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "one printable line: " << message;
  }
}

// Readers take numbers as float, double or int as the general parser's value gave them; a float
// made from a whole number is rounded once, straight from the whole number.
TEST(DataTreeTest, NumbersReadAsTheGeneralParserGivesThem) {
  // 1152921573326323713 is 2^60 + 2^36 + 1, where neighbouring floats lie 2^37 apart. Rounded
  // straight to float it is just over the halfway point and goes up to 2^60 + 2^37. Taken through
  // a double first, the final 1 is lost, the exact tie goes to the even neighbour, and the result
  // is 2^60.
  const char* const texts[] = {"0",  "-0",   "-0.0", "1",   "-1",  "0.1", "1e-50", "1e-400", "3.4028235e38", "16777217", "-16777217", "9007199254740993", "1152921573326323713",
                               "9223372036854775807", "9223372036854775808", "18446744073709551615",
                               "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
                               "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "1.0", "1e2"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const DataTree tree = DataTree::Parse(text, "n.json");
    const DataNode n = tree.Root();
    const nlohmann::json j = nlohmann::json::parse(text);
    ASSERT_TRUE(n.IsNumber());
    // nlohmann's is_number_integer is true for unsigned values as well. 1.0 and 1e2 have whole
    // values but are written as reals, so they do not count as whole.
    EXPECT_EQ(n.IsWhole(), j.is_number_integer());
    const double d = n.Double(), jd = j.get<double>();
    const float f = n.Float(), jf = j.get<float>();
    // Compares bytes because == holds between 0.0 and -0.0, and a lost sign has to be caught.
    EXPECT_EQ(std::memcmp(&d, &jd, sizeof d), 0) << d << " vs " << jd;
    EXPECT_EQ(std::memcmp(&f, &jf, sizeof f), 0) << f << " vs " << jf;
    // A non-negative literal is stored unsigned by nlohmann and must be compared as such: read as
    // a signed 64-bit number, 18446744073709551615 would turn into -1 and seem to fit an int.
    const bool intFits = j.is_number_integer() &&
                         (j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                                 : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX);
    // An ASSERT, since the optional is dereferenced next.
    ASSERT_EQ(n.WholeAs<int>().has_value(), intFits);
    if (intFits) {
      EXPECT_EQ(*n.WholeAs<int>(), j.get<int>());
    }
    // 9223372036854775808 is whole but one past INT64_MAX, so it fits only the unsigned read.
    const bool signedFits = j.is_number_integer() && (!j.is_number_unsigned() || j.get<std::uint64_t>() <= INT64_MAX);
    ASSERT_EQ(n.WholeAs<std::int64_t>().has_value(), signedFits);
    if (signedFits) {
      EXPECT_EQ(*n.WholeAs<std::int64_t>(), j.get<std::int64_t>());
    }
    // The second half covers -0, which nlohmann stores as a signed integer with the value zero.
    const bool unsignedFits = j.is_number_unsigned() || (j.is_number_integer() && j.get<std::int64_t>() >= 0);
    ASSERT_EQ(n.WholeAs<std::uint64_t>().has_value(), unsignedFits);
    if (unsignedFits) {
      EXPECT_EQ(*n.WholeAs<std::uint64_t>(), j.get<std::uint64_t>());
    }
  }
}

// What a reader asks of a value that is not there, or not of the kind asked, is nothing: never a
// crash, never a value from somewhere else in the tree.
TEST(DataTreeTest, AbsentAndMismatchedReadsGiveNothing) {
  const DataTree tree = DataTree::Parse(R"({"list": [1, "two", [3]], "one": 1, "text": "abc", "none": null})", "t.json");
  const DataNode root = tree.Root();
  // A failed lookup still gives a node that can be asked further questions, so readers can chain
  // Find and [] without testing each step.
  const DataNode absent = root.Find("missing");
  EXPECT_FALSE(absent);
  EXPECT_FALSE(absent.IsNull() || absent.IsNumber() || absent.IsString() || absent.IsArray() || absent.IsObject());
  EXPECT_EQ(absent.Size(), 0u);
  EXPECT_FALSE(absent.Find("x"));
  EXPECT_FALSE(absent[0]);
  EXPECT_EQ(absent.begin(), absent.end());
  EXPECT_TRUE(root.Find("none").IsNull()) << "null is there, unlike a missing key";

  const DataNode list = root.Find("list");
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_FALSE(list[3]) << "past the end";
  EXPECT_FALSE(list.Find("list")) << "an array has no keys";
  EXPECT_EQ(list.KeyAt(0), "");
  EXPECT_EQ(list[1].String(), "two");
  EXPECT_EQ(list[2][0].WholeAs<int>(), 3);
  EXPECT_EQ(root.Find("one").Size(), 0u) << "a number has no elements";
  EXPECT_FALSE(root.Find("one")[0]);
  // Double has no way to say that the kind is wrong and answers 0.0; WholeAs gives an empty
  // optional instead. Callers that must tell a real zero from a mismatch have to check the kind
  // first.
  EXPECT_EQ(root.Find("text").Double(), 0.0);
  EXPECT_FALSE(root.Find("text").WholeAs<int>());
  EXPECT_EQ(root.Find("one").String(), "");
  EXPECT_FALSE(root[0]) << "an object has no elements";
  // The root has four members, at positions 0 to 3, so 4 is the first one outside.
  EXPECT_EQ(root.ValueAt(4).Size(), 0u) << "past the members";
  EXPECT_FALSE(root.ValueAt(4));

  std::string keys;
  for (std::size_t i = 0; i < root.Size(); ++i) keys += std::string(root.KeyAt(i)) + ",";
  // Members are walked in sorted key order, although the text wrote them as list, one, text, none.
  EXPECT_EQ(keys, "list,none,one,text,");
  int elements = 0;
  for (const DataNode element : list) elements += static_cast<bool>(element);
  EXPECT_EQ(elements, 3);
}

// Strings written many times (keys, type names) share their bytes, and equal strings written in
// different places still read back as their own text.
TEST(DataTreeTest, RepeatedStringsReadBackWhole) {
  // Mixes strings that repeat in different degrees: one type name 300 times, seven keys from n0 to
  // n6, and 300 values that occur once. Sharing that confused two of them would change the value
  // read back.
  std::string text = "[";
  for (int i = 0; i < 300; ++i) text += std::string(i ? "," : "") + "{\"type\": \"ShapeRenderer\", \"n" + std::to_string(i % 7) + "\": \"v" + std::to_string(i) + "\"}";
  text += "]";
  const DataTree tree = DataTree::Parse(text, "t.json");
  EXPECT_EQ(engine::JsonFromTree(tree.Root()), nlohmann::json::parse(text));
  std::string same = "[";
  for (int i = 0; i < 1000; ++i) same += std::string(i ? "," : "") + "\"" + std::string(40, 'x') + "\"";
  same += "]";
  // The text is 43001 bytes long, so the bound is 10750. A thousand separate copies would need
  // 40000 bytes for the characters alone, and the bound also leaves fewer than 11 bytes for each
  // element.
  EXPECT_LT(DataTree::Parse(same, "t.json").HeapBytes(), same.size() / 4) << "a thousand copies of a string are kept once";
}

// Data made in code reads as the same data parsed from its text would, and back.
TEST(DataTreeTest, ValuesMadeInCodeConvertBothWays) {
  // The smallest 64-bit integer is written as a subtraction because C++ reads a minus sign and its
  // number separately, and 9223372036854775808 does not fit a long long. The last string is given
  // its length so that its NUL byte is kept.
  const nlohmann::json values[] = {
      nullptr,
      nlohmann::json::object(),
      nlohmann::json::array(),
      {{"name", "Spark"}, {"children", {{{"name", "Glow"}, {"position", {0, 1.5, -2}}}}}},
      {1, -1, 2147483648ll, 18446744073709551615ull, -9223372036854775807ll - 1, 0.5, 1e39, true, false, nullptr},
      {{"z", 1}, {"a", "\xC3\xA9\n\x01"}, {"", std::string("a\0b", 3)}},
  };
  for (const nlohmann::json& value : values) {
    SCOPED_TRACE(value.dump());
    const DataTree tree = engine::TreeFromJson(value);
    // TreeFromJson and back checks the conversions alone; the line below it sends the dumped text
    // through Parse, so both ways of making a tree must agree.
    EXPECT_EQ(engine::JsonFromTree(tree.Root()).dump(), value.dump());
    EXPECT_EQ(engine::JsonFromTree(DataTree::Parse(value.dump(), "t.json").Root()).dump(), value.dump());
  }
}

// An error line quotes a value of the tree exactly as it quoted the general value, cut alike; a
// value nested far deeper than the line is long is quoted without walking all of it.
TEST(DataTreeTest, AValueIsQuotedAsTheGeneralValueWas) {
  std::string longList = "[";
  for (int i = 0; i < 100000; ++i) longList += std::string(i ? "," : "") + std::to_string(i * 0.25);
  longList += "]";
  std::string accents = "\"";
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9";
  accents += "\"";
  // The quoted form is cut after 100 bytes. With its two quotes, the run of 98 letters is exactly
  // 100 bytes long and the run of 99 is one over. In the accents, one quote byte comes before the
  // two-byte characters, so the 100th byte falls in the middle of one.
  const std::string texts[] = {
      "null",
      "[1,2]",
      R"({"b": [1.5, -0.0, 1e39, 0.1], "a": "x\ny\u0001\"\\", "c": {"d": true}})",
      longList,
      accents,
      "\"" + std::string(98, 'b') + "\"",
      "\"" + std::string(99, 'b') + "\"",
      R"([18446744073709551615, -9223372036854775808, 4.9e-324, 1e300])",
      std::string(5000, '[') + std::string(5000, ']'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    const DataTree tree = DataTree::Parse(text, "t.json");
    EXPECT_EQ(engine::ShownValue(tree.Root()), engine::ShownValue(nlohmann::json::parse(text)));
  }
  // Two million bytes of brackets are compared with a literal instead of the reference. Parsing,
  // quoting and destroying such a tree must all cope with a depth of one million.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  const DataTree tree = DataTree::Parse(deep, "deep.json");
  EXPECT_EQ(engine::ShownValue(tree.Root()), std::string(100, '[') + " [cut]");
  EXPECT_EQ(engine::ShownValue(DataNode()), "null");
}

}  // namespace
