#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RasterFixtures.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/SpriteTurner.h"

namespace {

using engine::Paint;
using engine::RasterSprite;
using engine::SpriteRasterizer;
using engine::SpriteTurner;
using engine::VectorShape;
using testing_support::PixelAt;
using testing_support::Rgba;

constexpr float kPixelsPerUnit = 20;

// Lopsided on purpose, so that a turn the wrong way, about the wrong point or cut short shows: a
// red bar from the origin to the right and a green disc above the origin.
engine::VectorSprite Flag() {
  VectorShape bar;
  bar.size = {2, 0.5f};
  bar.offset = {1, 0};
  bar.fill = Paint::Solid({1, 0, 0, 1});
  VectorShape disc;
  disc.kind = VectorShape::Kind::Circle;
  disc.radius = 0.4f;
  disc.offset = {0, 1.2f};
  disc.fill = Paint::Solid({0, 1, 0, 1});
  disc.outlineWidth = 0.1f;
  disc.outlineColor = {0, 0, 1, 1};
  return {bar, disc};
}

// What a picture covers, seen from its origin: the sum of its alpha (in whole pixels), the centre
// of that alpha, and how much of it is red.
struct Coverage {
  double area = 0, x = 0, y = 0, red = 0;
};

Coverage Measure(const engine::RgbaImage& image, float originX, float originY) {
  Coverage c;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = PixelAt(image, x, y);
      const double a = p.a / 255.0;
      c.area += a;
      c.x += a * (x + 0.5 - originX);
      c.y += a * (y + 0.5 - originY);
      c.red += a * p.r / 255.0;
    }
  }
  if (c.area > 0) {
    c.x /= c.area;
    c.y /= c.area;
    c.red /= c.area;
  }
  return c;
}

// The pixel of a turned picture under a point of the sprite's local space (y up) turned by
// `degrees`, counter-clockwise as seen.
Rgba PixelAtTurned(const SpriteTurner& turner, const SpriteTurner::Turned& t, float degrees, engine::Vector2 local) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  const float x = local.x * std::cos(r) - local.y * std::sin(r), y = local.x * std::sin(r) + local.y * std::cos(r);
  return PixelAt(t.image, static_cast<int>(std::floor(turner.CentreX() - t.x + x * kPixelsPerUnit)),
                 static_cast<int>(std::floor(turner.CentreY() - t.y - y * kPixelsPerUnit)));
}

// A box off the origin fills its picture's far corners, which every turn must keep.
engine::VectorSprite OffsetBox() {
  VectorShape box;
  box.size = {1.5f, 1};
  box.offset = {0.9f, -0.6f};
  box.fill = Paint::Solid({1, 0.5f, 0, 1});
  return {box};
}

TEST(SpriteTurnerTest, ATurnedPictureCoversWhatTheRasterisersOwnTurnCovers) {
  const struct {
    const char* name;
    engine::VectorSprite sprite;
  } sprites[] = {{"flag", Flag()}, {"box off the origin", OffsetBox()}};
  for (const auto& sprite : sprites) {
    SpriteTurner turner;
    turner.Keep(SpriteRasterizer::Rasterize(sprite.sprite, kPixelsPerUnit));
    ASSERT_FALSE(turner.Empty());
    SpriteTurner::Turned turned;
    for (const float degrees : {0.0f, 2.0f, 30.0f, 90.0f, 137.5f, 180.0f, 250.0f, 314.0f}) {
      SCOPED_TRACE(std::string(sprite.name) + " at " + std::to_string(degrees));
      turner.Turn(degrees, turned);
      ASSERT_FALSE(turned.image.Empty());
      EXPECT_GE(turned.x, 0);
      EXPECT_GE(turned.y, 0);
      EXPECT_LE(turned.x + turned.image.width, turner.Side()) << "within the square";
      EXPECT_LE(turned.y + turned.image.height, turner.Side());

      const RasterSprite want = SpriteRasterizer::Rasterize(sprite.sprite, kPixelsPerUnit, degrees);
      const Coverage expected = Measure(want.image, want.originX, want.originY);
      const Coverage got = Measure(turned.image, turner.CentreX() - static_cast<float>(turned.x),
                                   turner.CentreY() - static_cast<float>(turned.y));
      EXPECT_NEAR(got.area, expected.area, expected.area * 0.01) << "nothing cut off or lost";
      EXPECT_NEAR(got.x, expected.x, 0.1) << "turned the same way about the same point";
      EXPECT_NEAR(got.y, expected.y, 0.1);
      EXPECT_NEAR(got.red, expected.red, 0.01) << "colours kept";
    }
  }
}

TEST(SpriteTurnerTest, EachShapeKeepsItsColourWhereTheTurnTakesIt) {
  SpriteTurner turner;
  turner.Keep(SpriteRasterizer::Rasterize(Flag(), kPixelsPerUnit));
  SpriteTurner::Turned turned;
  for (const float degrees : {0.0f, 30.0f, 90.0f, 137.5f, 250.0f}) {
    SCOPED_TRACE(degrees);
    turner.Turn(degrees, turned);
    // Well inside each shape, its own colour, opaque; between them nothing.
    const Rgba bar = PixelAtTurned(turner, turned, degrees, {1.5f, 0});
    EXPECT_EQ(bar.a, 255);
    EXPECT_EQ(bar.r, 255);
    EXPECT_EQ(bar.g, 0);
    const Rgba disc = PixelAtTurned(turner, turned, degrees, {0, 1.2f});
    EXPECT_EQ(disc.a, 255);
    EXPECT_EQ(disc.g, 255);
    EXPECT_EQ(disc.r, 0);
    EXPECT_EQ(PixelAtTurned(turner, turned, degrees, {1.2f, 1.0f}).a, 0);
  }
}

TEST(SpriteTurnerTest, NoTurnGivesTheUprightPictureBackPixelForPixel) {
  const RasterSprite upright = SpriteRasterizer::Rasterize(Flag(), kPixelsPerUnit);
  SpriteTurner turner;
  turner.Keep(upright);
  SpriteTurner::Turned turned;
  turner.Turn(0, turned);
  // The upright picture's pixel (x, y) is where its origin's offset puts it in the turned one.
  const float dx = turner.CentreX() - static_cast<float>(turned.x) - upright.originX;
  const float dy = turner.CentreY() - static_cast<float>(turned.y) - upright.originY;
  ASSERT_FLOAT_EQ(dx, std::round(dx)) << "the origin keeps its place within a pixel";
  ASSERT_FLOAT_EQ(dy, std::round(dy));
  int differing = 0;
  for (int y = 0; y < upright.image.height; ++y) {
    for (int x = 0; x < upright.image.width; ++x) {
      const Rgba want = PixelAt(upright.image, x, y);
      const Rgba got = PixelAt(turned.image, x + static_cast<int>(dx), y + static_cast<int>(dy));
      // Straight alpha comes back through premultiplied bytes: faint pixels' colours round.
      const int tolerance = want.a == 0 ? 0 : 255 / want.a + 1;
      differing += std::abs(got.a - want.a) > 0 || std::abs(got.r - want.r) > tolerance ||
                   std::abs(got.g - want.g) > tolerance || std::abs(got.b - want.b) > tolerance;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(SpriteTurnerTest, AnEmptyPictureTurnsIntoNothing) {
  SpriteTurner turner;
  turner.Keep(RasterSprite{});
  EXPECT_TRUE(turner.Empty());
  SpriteTurner::Turned turned;
  turned.image = engine::RgbaImage(3, 3);
  turner.Turn(45, turned);
  EXPECT_TRUE(turned.image.Empty());
  EXPECT_TRUE(turned.image.pixels.empty());

  // A picture kept after a larger one is turned from its own pixels alone.
  turner.Keep(SpriteRasterizer::Rasterize(Flag(), kPixelsPerUnit));
  turner.Keep(SpriteRasterizer::Rasterize(Flag(), kPixelsPerUnit / 2));
  turner.Turn(0, turned);
  const Coverage small = Measure(turned.image, 0, 0);
  const RasterSprite half = SpriteRasterizer::Rasterize(Flag(), kPixelsPerUnit / 2);
  EXPECT_NEAR(small.area, Measure(half.image, 0, 0).area, 0.5);
}

}  // namespace
