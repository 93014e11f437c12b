#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/MersenneTwister.h"
#include "engine/core/Random.h"

#if defined(__GLIBCXX__)
#include <random>
#endif

// One seed gives one course on every toolchain: the draws are our own, and they are the ones the
// game's kept courses were made with (GCC 12's standard library over an MT19937).
namespace {

TEST(Random, TheGeneratorIsTheStandardMersenneTwister) {
  engine::MersenneTwister fromDefault;
  for (int i = 1; i < 10000; ++i) fromDefault.Next();
  EXPECT_EQ(fromDefault.Next(), 4123659995u) << "the 10000th number from the default seed";

  engine::MersenneTwister one(1);
  EXPECT_EQ(one.Next(), 1791095845u);
  EXPECT_EQ(one.Next(), 4282876139u);
  one.Seed(1);
  EXPECT_EQ(one.Next(), 1791095845u) << "seeding again starts over";
}

// Each row: the first eight draws of Random::Range(min, max) after Random::Seed(seed), as GCC 12's
// uniform_int_distribution<int>(min, max - 1) drew them from std::mt19937(seed). A range of 2^31 + 1
// redraws about every other draw.
TEST(Random, IntegerDrawsAreTheKeptCoursesDraws) {
  struct Case {
    std::uint32_t seed;
    int min, max;
    std::vector<int> draws;
  };
  const Case cases[] = {
      {1u, 0, 4, {1, 3, 2, 3, 0, 0, 1, 3}},
      {1u, 0, 16, {6, 15, 11, 14, 0, 2, 4, 15}},
      {7u, -5, 6, {-5, -3, 3, -2, -1, 5, 2, 0}},
      {12345u, 0, 2, {1, 1, 0, 0, 0, 0, 0, 1}},
      {42u, 0, 1000000007, {374540116, 796542989, 950714318, 183434788, 731993943, 779691002, 598658490, 596850165}},
      {3u, INT_MIN, INT_MAX,
       {218175337, -1843722601, 893988088, 1460070018, -898057289, -1626381369, 46504191, 297689876}},
      {99u, -2000000000, 2000000000,
       {689114213, 890158685, -47686405, 1327792324, 1301980682, 936250425, -1874214454, 804036203}},
      {11u, INT_MIN, 1,
       {-1760357428, -2000795809, -1152729432, -1730623525, -158306138, -1245103280, -1921621725, -2120037066}},
      {2027u, 10, 11, {10, 10, 10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", [" << c.min << ", " << c.max << ")");
    engine::Random::Seed(c.seed);
    std::vector<int> drawn;
    for (std::size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(engine::Random::Range(c.min, c.max));
    EXPECT_EQ(drawn, c.draws);
  }
}

TEST(Random, AnEmptyOrBackwardRangeGivesItsMinimumAndDrawsNothing) {
  engine::Random::Seed(5);
  const float first = engine::Random::Value();
  engine::Random::Seed(5);
  EXPECT_EQ(engine::Random::Range(3, 3), 3);
  EXPECT_EQ(engine::Random::Range(4, -2), 4);
  EXPECT_EQ(engine::Random::Value(), first);
}

TEST(Random, FloatDrawsCoverBothEnds) {
  engine::Random::Seed(1);
  EXPECT_FLOAT_EQ(engine::Random::Value(), static_cast<float>(1791095845.0 / 4294967295.0));
  EXPECT_FLOAT_EQ(engine::Random::Range(2.0f, 4.0f), 2.0f + 2.0f * static_cast<float>(4282876139.0 / 4294967295.0));
}

#if defined(__GLIBCXX__)
// Where the build has GCC's library, every range shape against it over many draws: small, odd,
// powers of two, near the 32-bit edge, one value.
TEST(Random, BelowMatchesGccsUniformIntegersOverManyDraws) {
  const std::uint32_t ranges[] = {1u, 2u, 3u, 7u, 16u, 100u, 1000003u, 0x80000000u, 0x80000001u, 0xfffffffeu, 0xffffffffu};
  for (const std::uint32_t range : ranges) {
    SCOPED_TRACE(range);
    engine::MersenneTwister ours(range);
    std::mt19937 theirs(range);
    std::uniform_int_distribution<std::uint32_t> d(0, range - 1);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(engine::Random::Below(ours, range), d(theirs)) << "draw " << i;
  }
}
#endif

}  // namespace
