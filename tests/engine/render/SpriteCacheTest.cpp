/*
 * Pins down when a cached texture is reused, remade or destroyed, with an int in place of the
 * texture. Get finds an entry by look, display scale, size step and turn step, and calls the given
 * function only when there is none; that function fills in the texture and returns its size in
 * bytes. EndFrame drops entries that were idle too long or exceed the byte budget, so ages are
 * counted in calls to it. The last test covers the look part of the key: a shape's LookHash must
 * change with what its texture shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/LookHasher.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteCache.h"

namespace {

using Cache = engine::SpriteCache<int>;

TEST(SpriteCacheTest, ALookIsMadeOncePerSizeStepAndLetGoWhenIdle) {
  std::vector<int> destroyed;
  int made = 0;
  Cache cache([&](int& t) { destroyed.push_back(t); });
  auto make = [&](float, float, int& t) {
    // Textures are numbered from 1 in the order they are made, so a returned number tells which
    // entry was found and the destroyed list tells which ones went.
    t = ++made;
    return std::size_t{100};
  };
  EXPECT_EQ(*cache.Get(1, 96, 1, 0, make), 1);
  EXPECT_EQ(*cache.Get(1, 96, 1.02f, 0, make), 1) << "found again";
  EXPECT_EQ(*cache.Get(2, 96, 1, 0, make), 2) << "another look";
  EXPECT_EQ(*cache.Get(1, 96, 1.5f, 0, make), 3) << "another size";
  EXPECT_EQ(*cache.Get(1, 120, 1, 0, make), 4) << "another display scale";
  EXPECT_EQ(made, 4);
  float asked = 0, turn = -1;
  // Leaves its int unset, so both textures of look 9 reach the destroyer as 0.
  auto ask = [&](float ppu, float degrees, int&) {
    asked = ppu;
    turn = degrees;
    return std::size_t{100};
  };
  cache.Get(9, 96, 1, 0, ask);
  EXPECT_FLOAT_EQ(asked, 96) << "at its own size, exactly the display's scale";
  EXPECT_FLOAT_EQ(turn, 0);
  cache.Get(9, 96, 2, 5, ask);
  EXPECT_FLOAT_EQ(asked, 192);
  EXPECT_FLOAT_EQ(turn, 5 * Cache::TurnStepDegrees);
  EXPECT_EQ(cache.Bytes(), 600u);

  // Look 1 at scale 1 is used every frame while the other five entries grow idle. The one with
  // turn step 5 goes a frame after its shorter limit; the four unturned ones go a frame after
  // MaxIdleFrames, which the Get and EndFrame below the loop supply.
  for (unsigned f = 0; f < Cache::MaxIdleFrames; ++f) {
    cache.Get(1, 96, 1, 0, make);
    cache.EndFrame();
    if (f + 1 == Cache::MaxIdleTurnFrames) {
      EXPECT_EQ(cache.Size(), 6u) << "a turn step idle for exactly its limit: kept";
    } else if (f + 1 == Cache::MaxIdleTurnFrames + 1) {
      EXPECT_EQ(cache.Size(), 5u) << "then let go, before the unturned";
    }
  }
  EXPECT_EQ(cache.Size(), 5u) << "idle for exactly the limit: kept";
  cache.Get(1, 96, 1, 0, make);
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 1u);
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<int>{0, 0, 2, 3, 4}));

  EXPECT_EQ(cache.Get(5, 96, 1, 0, [](float, float, int&) { return std::size_t{0}; }), nullptr);
  EXPECT_EQ(cache.Size(), 1u) << "a failed make leaves nothing behind";
}

TEST(SpriteCacheTest, PastTheByteBudgetTheLeastRecentlyUsedGoButNotThisFramesOnes) {
  Cache cache([](int&) {});
  const std::size_t third = Cache::MaxBytes / 3;
  auto big = [&](float, float, int&) { return third; };
  cache.Get(1, 96, 1, 0, big);
  cache.EndFrame();
  cache.Get(2, 96, 1, 0, big);
  cache.EndFrame();
  cache.Get(3, 96, 1, 0, big);
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 3u) << "at the budget";
  // The order of last use becomes 2, 3, 4, 1 once look 1 is asked for again, so look 2 alone goes
  // and three thirds fit the budget.
  cache.Get(4, 96, 1, 0, big);
  cache.Get(1, 96, 1, 0, big);  // used again: now the newest
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_LE(cache.Bytes(), Cache::MaxBytes);
  int made = 0;
  auto count = [&](float, float, int&) { return ++made, third; };
  cache.Get(1, 96, 1, 0, count);
  cache.Get(3, 96, 1, 0, count);
  cache.Get(4, 96, 1, 0, count);
  EXPECT_EQ(made, 0) << "kept";
  cache.Get(2, 96, 1, 0, count);
  EXPECT_EQ(made, 1) << "the least recently used went";
  cache.EndFrame();

  // Ten new looks need over three times the budget. None of them can go because all were used in
  // this frame, so the four older ones do.
  for (int i = 10; i < 20; ++i) cache.Get(static_cast<std::uint64_t>(i), 96, 1, 0, big);
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 10u) << "a frame that needs more than the budget keeps all it drew, and only that";
}

// An obstacle turning through its steps must not push out the looks drawn a moment ago: past the
// budget its idle steps go before any unturned texture, however recently those were used.
TEST(SpriteCacheTest, PastASetBudgetIdleTurnStepsGoBeforeUnturnedLooks) {
  Cache cache([](int&) {});
  cache.SetMaxBytes(400);
  auto hundred = [](float, float, int&) { return std::size_t{100}; };
  cache.Get(1, 96, 1, 0, hundred);  // gold, drawn a while ago
  cache.EndFrame();
  cache.Get(2, 96, 1, 0, hundred);  // an effect
  cache.EndFrame();
  for (int step = 1; step <= 3; ++step) {
    cache.Get(3, 96, 1, step, hundred);  // the obstacle, a step a frame
    cache.EndFrame();
  }
  // Five entries make 500 bytes against 400. Look 1 has been idle longest, yet step 1 of look 3
  // goes first because it is a turn step.
  EXPECT_EQ(cache.Size(), 4u) << "past the budget the oldest turn step went";
  EXPECT_EQ(cache.Bytes(), 400u);
  int made = 0;
  auto count = [&](float, float, int&) { return ++made, std::size_t{100}; };
  cache.Get(1, 96, 1, 0, count);
  cache.Get(2, 96, 1, 0, count);
  cache.Get(3, 96, 1, 3, count);
  EXPECT_EQ(made, 0) << "both unturned looks and the newest turn step kept";
  // Remaking step 1 brings the total to 500 again; step 2 is the one entry not used in this frame,
  // so EndFrame drops it.
  cache.Get(3, 96, 1, 1, count);
  EXPECT_EQ(made, 1) << "the oldest turn step went";
  cache.EndFrame();
  EXPECT_EQ(cache.MaxBytesKept(), 400u);
  EXPECT_LE(cache.Bytes(), 400u);
}

TEST(SpriteCacheTest, TurnStepsWrapAroundTheCircle) {
  // A step is 2 degrees, rounded to the nearest, and 180 of them make a circle: 359 gives 179.5,
  // which rounds to 180 and wraps to 0, while 725 is 5 degrees past two full turns, or 2.5 steps,
  // which rounds up to 3.
  struct Case {
    float degrees;
    int step;
  } cases[] = {{0, 0}, {0.9f, 0}, {1.1f, 1}, {90, 45}, {359, 0}, {360, 0}, {-2, 179}, {-90, 135}, {725, 3}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(Cache::TurnStep(c.degrees), c.step) << c.degrees;
}

TEST(SpriteCacheTest, SizeStepsAreQuarterOctavesAndDrawnSizesStayClose) {
  for (float scale : {0.01f, 0.3f, 0.96f, 1.0f, 1.04f, 1.7f, 5.0f, 300.0f}) {
    const float drawn = Cache::StepScale(Cache::ScaleStep(scale));
    // Rounding to the nearest quarter octave is off by at most an eighth of one, and 2^(1/8) is
    // about 1.091, hence the bound.
    EXPECT_LT(std::fabs(drawn / scale - 1), 0.095f) << scale;
  }
  EXPECT_EQ(Cache::StepScale(Cache::ScaleStep(1)), 1);
  EXPECT_EQ(Cache::ScaleStep(1), Cache::ScaleStep(1.01f)) << "a small change reuses the texture";
  EXPECT_NE(Cache::ScaleStep(1), Cache::ScaleStep(1.25f));
  EXPECT_EQ(Cache::ScaleStep(0), Cache::ScaleStep(NAN));
}

// A renderer that copies only 1:1 asks for fine steps: a sprite is drawn within 2.2 % of its size,
// and the textures of the coarse steps go when it switches.
TEST(SpriteCacheTest, FineSizeStepsDrawCloserAndSwitchingLetsTheCoarseTexturesGo) {
  for (float scale : {0.01f, 0.3f, 0.96f, 1.0f, 1.04f, 1.7f, 5.0f, 300.0f}) {
    const float drawn = Cache::StepScale(Cache::ScaleStep(scale, Cache::FineStepsPerOctave), Cache::FineStepsPerOctave);
    EXPECT_LT(std::fabs(drawn / scale - 1), 0.022f) << scale;
  }
  std::vector<int> destroyed;
  int made = 0;
  float asked = 0;
  Cache cache([&](int& t) { destroyed.push_back(t); });
  auto make = [&](float ppu, float, int& t) {
    asked = ppu;
    t = ++made;
    return std::size_t{100};
  };
  // log2(1.1) is about 0.1375: times 4 that is 0.55, which rounds to step 1, and times 16 it is
  // 2.2, which rounds to step 2. At 1.15 the fine value is about 3.2, so step 3.
  cache.Get(1, 100, 1.1f, 0, make);
  EXPECT_NEAR(asked, 100 * std::exp2(0.25f), 0.01f) << "coarse: a quarter octave up";
  // Destroys the old textures at once, without waiting for EndFrame.
  cache.SetStepsPerOctave(Cache::FineStepsPerOctave);
  EXPECT_EQ(destroyed, (std::vector<int>{1}));
  EXPECT_EQ(cache.Size(), 0u);
  cache.Get(1, 100, 1.1f, 0, make);
  EXPECT_NEAR(asked, 100 * std::exp2(2.0f / 16), 0.01f) << "fine: two sixteenths of an octave up";
  EXPECT_EQ(*cache.Get(1, 100, 1.1f, 0, make), 2) << "found again";
  EXPECT_EQ(*cache.Get(1, 100, 1.15f, 0, make), 3) << "5 % larger is another step";
  cache.SetStepsPerOctave(Cache::FineStepsPerOctave);
  EXPECT_EQ(cache.Size(), 2u) << "the same steps keep their textures";
}

TEST(SpriteCacheTest, EveryVisibleChangeOfAShapeChangesItsLook) {
  engine::ShapeRenderer a;
  a.shape = engine::ShapeRenderer::Shape::Polygon;
  a.points = {{0, 1}, {1, 0}, {-1, 0}};
  const std::uint64_t base = a.LookHash();
  a.color = {1, 0, 0, 0.5f};
  EXPECT_EQ(a.LookHash(), base) << "the tint is applied when drawing, not in the texture";

  using Change = void (*)(engine::ShapeRenderer&);
  const Change changes[] = {
      [](engine::ShapeRenderer& s) { s.shape = engine::ShapeRenderer::Shape::Box; },
      [](engine::ShapeRenderer& s) { s.points[1].x = 1.01f; },
      [](engine::ShapeRenderer& s) { s.offset.y = 0.1f; },
      [](engine::ShapeRenderer& s) { s.fill.color.g = 0.9f; },
      [](engine::ShapeRenderer& s) { s.outlineWidth = 0.01f; },
      [](engine::ShapeRenderer& s) { s.highlight = 0.2f; },
      [](engine::ShapeRenderer& s) { s.cornerRadius = 0.1f; },
      [](engine::ShapeRenderer& s) {
        s.fill.kind = engine::Paint::Kind::Linear;
        s.fill.stops = {{0, {}}, {1, {0, 0, 0, 1}}};
      },
      [](engine::ShapeRenderer& s) { s.layers.push_back({}); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    engine::ShapeRenderer b;
    b.shape = a.shape;
    b.points = a.points;
    // A separately built shape with the same content must hash the same; otherwise the inequality
    // below would prove nothing.
    ASSERT_EQ(b.LookHash(), base);
    changes[i](b);
    EXPECT_NE(b.LookHash(), base) << "change " << i;
  }
}

}  // namespace
