/*
 * Checks that PulsePattern turns times that begin with a pause into times that begin with a pulse,
 * and writes repeats out up to a limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/device/PulsePattern.h"

namespace {

using Times = std::vector<std::int64_t>;

struct Case {
  const char* what;
  Times pattern;
  std::int32_t repeat;
  // The round that crosses the limit is kept whole: pulses of 100 under a limit of 250 add up to
  // 300. In the odd case the repeated 30 is a pause each time, so three rounds join into 90.
  std::int64_t max;
  Times expected;
};

TEST(PulsePatternTest, TurnsOffFirstPatternsIntoOnFirstOnesAndSpellsOutRepeats) {
  const Case cases[] = {
      {"one pulse after a pause", {100, 200}, -1, 1000, {0, 100, 200}},
      {"starts at once", {0, 50, 30, 50}, -1, 1000, {0, 0, 50, 30, 50}},
      {"negative times count as 0", {-5, 40, -1, 60}, -1, 1000, {0, 0, 40, 0, 60}},
      {"even repeat until the limit", {0, 100}, 0, 250, {0, 0, 100, 0, 100, 0, 100}},
      {"repeat from the middle", {10, 20, 30, 40}, 2, 150, {0, 10, 20, 30, 40, 30, 40}},
      {"odd repeated part joins its rounds", {10, 20, 30}, 2, 100, {0, 10, 20, 90}},
      {"repeat index out of range plays once", {10, 20}, 5, 1000, {0, 10, 20}},
      {"nothing on is nothing", {100, 0, 50}, -1, 1000, {}},
      {"a repeat of zero times ends", {10, 20, 0, 0}, 2, 1000, {0, 10, 20, 0, 0}},
      {"empty", {}, -1, 1000, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::PulsePattern(c.pattern, c.repeat, c.max), c.expected) << c.what;
}

}  // namespace
