/*
 * Pins down what engine::ParseNumber accepts for double, float and integer targets: the whole text
 * has to be one number, without spaces or a leading plus, and within the range of the target. The
 * type of the second argument picks the rules, so "3." is read as a double while "1.0" is refused
 * for an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/ParseNumber.h"

namespace {

struct FloatingCase {
  const char* text;
  bool accepted;
  double value;  // when accepted; NaN means "is NaN"
};

TEST(ParseNumberTest, FloatingPointTakesTheDecimalFormsOnly) {
  const double nan = std::nan("");
  const FloatingCase cases[] = {
      {"0", true, 0},          {"1.5", true, 1.5},       {"-2.25", true, -2.25},  {".5", true, 0.5},
      {"3.", true, 3},         {"1e3", true, 1000},      {"2.5E-1", true, 0.25},  {"1e+2", true, 100},
      {"inf", true, INFINITY}, {"-Infinity", true, -INFINITY}, {"NaN", true, nan},
      {"", false, 0},          {"-", false, 0},          {".", false, 0},         {"+1", false, 0},
      {" 1", false, 0},        {"1 ", false, 0},         {"1e", false, 0},        {"1e+", false, 0},
      {"0x1p3", false, 0},     {"1.2.3", false, 0},      {"--1", false, 0},       {"infx", false, 0},
      {"1,5", false, 0},       {"1e999", false, 0},      {"1e-999", false, 0},
  };
  for (const FloatingCase& c : cases) {
    // No case has the value -7, so both a refused text that still writes and an accepted one that
    // writes nothing show up.
    double d = -7;
    EXPECT_EQ(engine::ParseNumber(c.text, d), c.accepted) << '"' << c.text << '"';
    if (!c.accepted) {
      EXPECT_EQ(d, -7) << "a failed read leaves the value alone: \"" << c.text << '"';
    } else if (std::isnan(c.value)) {
      // NaN is not equal even to itself, so comparing with == would fail here.
      EXPECT_TRUE(std::isnan(d)) << c.text;
    } else {
      EXPECT_EQ(d, c.value) << c.text;
    }
  }
}

TEST(ParseNumberTest, FloatRangeIsTheFloatsOwn) {
  float f = 0;
  EXPECT_TRUE(engine::ParseNumber("0.1", f));
  EXPECT_EQ(f, 0.1f);  // rounded once, to float, not through double
  // Just under the largest float, about 3.4e38.
  EXPECT_TRUE(engine::ParseNumber("3e38", f));
  EXPECT_FALSE(engine::ParseNumber("1e39", f));  // fits a double, not a float
  double d = 0;
  EXPECT_TRUE(engine::ParseNumber("1e39", d));
}

TEST(ParseNumberTest, WholeNumbersKeepToTheirTypesRange) {
  std::uint32_t u = 9;
  EXPECT_TRUE(engine::ParseNumber("4294967295", u));
  EXPECT_EQ(u, 4294967295u);
  // One past the largest 32-bit value must be refused rather than wrap to 0, and -1 must not turn
  // into 4294967295.
  EXPECT_FALSE(engine::ParseNumber("4294967296", u));
  EXPECT_FALSE(engine::ParseNumber("-1", u));
  std::int64_t big = 0;
  // Far below what 32 bits hold, so this shows that the text is not read through an int.
  EXPECT_TRUE(engine::ParseNumber("-9000000000", big));
  EXPECT_EQ(big, -9000000000LL);
  int i = 0;
  // The last text is one more than the largest int, 2147483647.
  for (const char* bad : {"", "1.0", "+3", " 3", "3x", "2147483648"}) {
    EXPECT_FALSE(engine::ParseNumber(bad, i)) << '"' << bad << '"';
  }
}

}  // namespace
