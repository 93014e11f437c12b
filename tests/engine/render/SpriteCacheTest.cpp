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
  auto make = [&](float, int& t) {
    t = ++made;
    return true;
  };
  EXPECT_EQ(*cache.Get(1, 96, 1, make), 1);
  EXPECT_EQ(*cache.Get(1, 96, 1.02f, make), 1) << "found again";
  EXPECT_EQ(*cache.Get(2, 96, 1, make), 2) << "another look";
  EXPECT_EQ(*cache.Get(1, 96, 1.5f, make), 3) << "another size";
  EXPECT_EQ(*cache.Get(1, 120, 1, make), 4) << "another display scale";
  EXPECT_EQ(made, 4);
  float asked = 0;
  cache.Get(9, 96, 1, [&](float ppu, int&) { return asked = ppu, true; });
  EXPECT_FLOAT_EQ(asked, 96) << "at its own size, exactly the display's scale";
  cache.Get(9, 96, 2, [&](float ppu, int&) { return asked = ppu, true; });
  EXPECT_FLOAT_EQ(asked, 192);

  for (unsigned f = 0; f < Cache::MaxIdleFrames; ++f) {
    cache.Get(1, 96, 1, make);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.Size(), 6u) << "idle for exactly the limit: kept";
  cache.Get(1, 96, 1, make);
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 1u);
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<int>{0, 0, 2, 3, 4}));

  EXPECT_EQ(cache.Get(5, 96, 1, [](float, int&) { return false; }), nullptr);
  EXPECT_EQ(cache.Size(), 1u) << "a failed make leaves nothing behind";
}

TEST(SpriteCacheTest, SizeStepsAreQuarterOctavesAndDrawnSizesStayClose) {
  for (float scale : {0.01f, 0.3f, 0.96f, 1.0f, 1.04f, 1.7f, 5.0f, 300.0f}) {
    const float drawn = Cache::StepScale(Cache::ScaleStep(scale));
    EXPECT_LT(std::fabs(drawn / scale - 1), 0.095f) << scale;
  }
  EXPECT_EQ(Cache::StepScale(Cache::ScaleStep(1)), 1);
  EXPECT_EQ(Cache::ScaleStep(1), Cache::ScaleStep(1.01f)) << "a small change reuses the texture";
  EXPECT_NE(Cache::ScaleStep(1), Cache::ScaleStep(1.25f));
  EXPECT_EQ(Cache::ScaleStep(0), Cache::ScaleStep(NAN));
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
    ASSERT_EQ(b.LookHash(), base);
    changes[i](b);
    EXPECT_NE(b.LookHash(), base) << "change " << i;
  }
}

}  // namespace
