/*
 * Draws short lists of vector shapes into images and reads single pixels back. Rasterize takes the
 * shapes, a density in pixels per unit and an optional turn in degrees, and returns the image
 * together with the pixel position of the shapes' origin and the density used. Tests that care
 * about geometry read through PixelAtLocal, in shape units with y up; those that care about the
 * image itself use PixelAt, whose rows count down from the top. Image sizes are given relative to
 * Padding, which surrounds the shapes on each side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRasterizer.h"
#include "engine/render/RasterFixtures.h"

namespace {

using engine::Paint;
using engine::SpriteRasterizer;
using engine::VectorShape;
using testing_support::PixelAt;
using testing_support::PixelAtLocal;
using testing_support::Rgba;

VectorShape Box(engine::Vector2 size, engine::Color fill) {
  VectorShape s;
  s.kind = VectorShape::Kind::Box;
  s.size = size;
  s.fill = Paint::Solid(fill);
  return s;
}

VectorShape UpTriangle(engine::Color fill) {
  VectorShape s;
  s.kind = VectorShape::Kind::Polygon;
  s.points = {{0, 1}, {1, -1}, {-1, -1}};
  s.fill = Paint::Solid(fill);
  return s;
}

// The tolerance is in byte steps of 0 to 255 and applies to each channel separately; 0 asks for an
// exact match.
void ExpectNear(Rgba got, Rgba want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

TEST(SpriteRasterizerTest, ABoxCoversItsSizeAtTheAskedDensityAroundTheOrigin) {
  const auto s = SpriteRasterizer::Rasterize({Box({2, 1}, {1, 0, 0, 1})}, 20);
  // 2 units at 20 pixels a unit make 40 pixels, with the padding added on both sides.
  EXPECT_EQ(s.image.width, 40 + 2 * SpriteRasterizer::Padding);
  EXPECT_EQ(s.image.height, 20 + 2 * SpriteRasterizer::Padding);
  EXPECT_FLOAT_EQ(s.originX, s.image.width / 2.0f);
  EXPECT_FLOAT_EQ(s.originY, s.image.height / 2.0f);
  ExpectNear(PixelAtLocal(s, 0.9f, 0.4f), {255, 0, 0, 255}, 0, "inside");
  ExpectNear(PixelAt(s.image, 0, 0), {0, 0, 0, 0}, 0, "the padding stays clear");

  const auto sharp = SpriteRasterizer::Rasterize({Box({2, 1}, {1, 0, 0, 1})}, 40);
  EXPECT_EQ(sharp.image.width, 80 + 2 * SpriteRasterizer::Padding) << "twice the density, twice the pixels";
}

TEST(SpriteRasterizerTest, YPointsUpAndAnOffsetMovesTheShapeAwayFromTheOrigin) {
  const auto tri = SpriteRasterizer::Rasterize({UpTriangle({0, 1, 0, 1})}, 32);
  const int mid = tri.image.width / 2;
  // Shape y is flipped on the way to the image: the apex at y = 1 lands in the first rows, the
  // base at y = -1 in the last.
  EXPECT_EQ(PixelAt(tri.image, mid, 3).a, 255) << "the apex is at the top of the image";
  EXPECT_EQ(PixelAt(tri.image, 3, 3).a, 0);
  EXPECT_EQ(PixelAt(tri.image, 3, tri.image.height - 3).a, 255) << "the wide base at the bottom";

  VectorShape moved = Box({1, 1}, {0, 0, 1, 1});
  moved.offset = {2, 0};
  const auto s = SpriteRasterizer::Rasterize({moved}, 10);
  // The box spans x 1.5 to 2.5, so at 10 pixels a unit its left edge is 15 pixels right of the
  // origin. That edge sits at column Padding, which puts the origin at Padding - 15, a column
  // outside the image.
  EXPECT_NEAR(s.originX, SpriteRasterizer::Padding - 15.0f, 1e-3) << "the origin lies left of the image";
  EXPECT_EQ(PixelAtLocal(s, 2, 0).b, 255);
}

TEST(SpriteRasterizerTest, EdgesAreSmoothedWithStraightAlpha) {
  const auto s = SpriteRasterizer::Rasterize({UpTriangle({1, 0.5f, 0, 1})}, 30);
  int partial = 0;
  for (int y = 0; y < s.image.height; ++y)
    for (int x = 0; x < s.image.width; ++x) {
      const Rgba p = PixelAt(s.image, x, y);
      // Only clearly partial pixels are of use here. With colour multiplied by alpha, a half
      // covered pixel would hold about 128 red instead of 255.
      if (p.a > 10 && p.a < 245) {
        ++partial;
        // Colour bytes are not darkened by coverage: only alpha says how much of the pixel is covered.
        EXPECT_NEAR(p.r, 255, 3);
        EXPECT_NEAR(p.g, 128, 3);
      }
    }
  // The triangle is 60 pixels high and has a slanted side on the left and on the right, so 40 is a
  // loose lower bound that does not depend on the exact smoothing.
  EXPECT_GT(partial, 40) << "the slanted sides have partly covered pixels";
}

TEST(SpriteRasterizerTest, RoundedCornersLeaveTheCornersClear) {
  VectorShape rounded = Box({2, 2}, {1, 1, 1, 1});
  rounded.cornerRadius = 0.5f;
  const auto s = SpriteRasterizer::Rasterize({rounded}, 20);
  // The corner's arc is centred on (0.5, 0.5) with radius 0.5. This point is 0.45 * 1.414 = 0.64
  // from that centre, so outside the arc, while (0.6, 0.6) below is only 0.14 away and stays
  // filled.
  EXPECT_EQ(PixelAtLocal(s, 0.95f, 0.95f).a, 0);
  EXPECT_EQ(PixelAtLocal(s, -0.95f, -0.95f).a, 0);
  EXPECT_EQ(PixelAtLocal(s, 0.95f, 0).a, 255) << "the straight sides stay";
  EXPECT_EQ(PixelAtLocal(s, 0.6f, 0.6f).a, 255);

  rounded.cornerRadius = 50;  // more than half the side: a circle, never a broken path
  const auto round = SpriteRasterizer::Rasterize({rounded}, 20);
  EXPECT_EQ(PixelAtLocal(round, 0, 0).a, 255);
  // The radius is limited to half the side, which is 1. The point is 0.9 * 1.414 = 1.27 from the
  // middle, outside that circle but inside the plain box.
  EXPECT_EQ(PixelAtLocal(round, 0.9f, 0.9f).a, 0);
}

TEST(SpriteRasterizerTest, GradientsRunBetweenTheirStops) {
  VectorShape linear = Box({1, 2}, {});
  linear.fill.kind = Paint::Kind::Linear;
  // The gradient's ends are in shape units with y up, so it runs from the top edge to the bottom
  // one. At y = 0.98 it has gone 0.02 / 2 = 1% of the way, and white has dropped to about 252.
  linear.fill.from = {0, 1};
  linear.fill.to = {0, -1};
  linear.fill.stops = {{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}};
  const auto l = SpriteRasterizer::Rasterize({linear}, 50);
  ExpectNear(PixelAtLocal(l, 0, 0.98f), {252, 252, 252, 255}, 4, "top: the first stop");
  ExpectNear(PixelAtLocal(l, 0, 0), {128, 128, 128, 255}, 4, "middle: halfway");
  ExpectNear(PixelAtLocal(l, 0, -0.98f), {3, 3, 3, 255}, 4, "bottom: the last stop");

  VectorShape radial;
  radial.kind = VectorShape::Kind::Circle;
  radial.radius = 1;
  radial.fill.kind = Paint::Kind::Radial;
  radial.fill.radius = 1;
  radial.fill.stops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  const auto r = SpriteRasterizer::Rasterize({radial}, 50);
  ExpectNear(PixelAtLocal(r, 0.01f, 0.01f), {254, 0, 1, 255}, 4, "centre: the first stop");
  const Rgba rim = PixelAtLocal(r, 0.95f, 0);
  // At 0.95 of the radius 5% of the red is left, about 13, and the blue has reached about 242.
  EXPECT_LT(rim.r, 20);
  EXPECT_GT(rim.b, 235);
}

TEST(SpriteRasterizerTest, OutlineAndHighlightPaintOverTheFill) {
  VectorShape s = Box({2, 2}, {0, 0, 1, 1});
  s.outlineColor = {1, 1, 0, 1};
  s.outlineWidth = 0.2f;
  const auto o = SpriteRasterizer::Rasterize({s}, 20);
  // The line is centred on the edge and adds 0.1 unit on each side: 2.2 units * 20 = 44 pixels.
  // Bounds taken from the fill alone would cut off its outer half.
  EXPECT_EQ(o.image.width, 44 + 2 * SpriteRasterizer::Padding) << "half the line lies outside the shape";
  ExpectNear(PixelAtLocal(o, 1.0f, 0), {255, 255, 0, 255}, 0, "on the edge");
  ExpectNear(PixelAtLocal(o, 0, 0), {0, 0, 255, 255}, 0, "inside");

  // The outline has to go before the gloss is measured: it is yellow, so it has red in it, and at
  // width 0.2 it would cover y 0.9 to 1.1, where the top sample lies. With it off, the blue fill
  // has no red and the red channel shows the gloss alone.
  s.outlineWidth = 0;
  s.highlight = 0.6f;
  const auto h = SpriteRasterizer::Rasterize({s}, 20);
  const Rgba top = PixelAtLocal(h, 0, 0.95f), bottom = PixelAtLocal(h, 0, -0.5f);
  EXPECT_GT(top.r, 120) << "the gloss lightens the top";
  EXPECT_EQ(bottom.r, 0) << "and leaves the lower half";
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(PixelAt(h.image, 0, 0).a, 0) << "the gloss stays inside the shape";
}

TEST(SpriteRasterizerTest, LaterShapesPaintOverEarlierOnes) {
  VectorShape dot;
  dot.kind = VectorShape::Kind::Circle;
  dot.radius = 0.25f;
  dot.fill = Paint::Solid({0, 1, 0, 0.5f});
  const auto s = SpriteRasterizer::Rasterize({Box({2, 2}, {1, 0, 0, 1}), dot}, 20);
  // Green at alpha 0.5 leaves half of the red: 255 * 0.5 is about 128 for both. The result stays
  // opaque because the box beneath is opaque.
  ExpectNear(PixelAtLocal(s, 0, 0), {128, 128, 0, 255}, 2, "half green over red");
  ExpectNear(PixelAtLocal(s, 0.8f, 0.8f), {255, 0, 0, 255}, 0, "red beside the dot");
}

TEST(SpriteRasterizerTest, ASpriteCanBeDrawnTurned) {
  const VectorShape bar = Box({4, 0.5f}, {1, 1, 1, 1});
  // The third argument turns the shapes before the bounds are measured: 40 by 5 pixels becomes 5
  // by 40. Turning a finished image would resample it instead.
  const auto upright = SpriteRasterizer::Rasterize({bar}, 10, 90);
  EXPECT_EQ(upright.image.width, 5 + 2 * SpriteRasterizer::Padding) << "the bounds turn too";
  EXPECT_EQ(upright.image.height, 40 + 2 * SpriteRasterizer::Padding);
  EXPECT_EQ(PixelAtLocal(upright, 0, 1.8f).a, 255);

  // Counter-clockwise: the end that pointed right now points up and to the right.
  VectorShape tip = Box({1, 1}, {1, 0, 0, 1});
  tip.offset = {2, 0};
  const auto turned = SpriteRasterizer::Rasterize({tip}, 10, 45);
  // The centre (2, 0) turned by 45 degrees is (1.414, 1.414). PixelAtLocal takes positions after
  // the turn, so that is where the box is looked up.
  const float d = 2 / std::sqrt(2.0f);
  EXPECT_EQ(PixelAtLocal(turned, d, d).a, 255);
  EXPECT_EQ(PixelAtLocal(turned, d, d).r, 255);
  // The turned unit box reaches half its diagonal, 0.7071, to each side, so its left edge is about
  // 7 pixels right of the origin. The tolerance of 0.6 leaves room for bounds that fall between
  // whole pixels.
  EXPECT_NEAR(turned.originX, SpriteRasterizer::Padding - (d - 0.7071f) * 10, 0.6f) << "the origin lies outside, left";
  EXPECT_TRUE(SpriteRasterizer::Rasterize({tip}, 10, NAN).image.Empty());
}

TEST(SpriteRasterizerTest, ImpossibleInputGivesAnEmptyOrBoundedImage) {
  EXPECT_TRUE(SpriteRasterizer::Rasterize({}, 20).image.Empty());
  // NAN compares false with everything, so a check such as ppu <= 0 alone would let it through;
  // infinity needs its own refusal as well.
  for (float ppu : {0.0f, -3.0f, NAN, INFINITY})
    EXPECT_TRUE(SpriteRasterizer::Rasterize({Box({1, 1}, {})}, ppu).image.Empty()) << ppu;
  EXPECT_TRUE(SpriteRasterizer::Rasterize({Box({0, 0}, {})}, 20).image.Empty());

  // At the asked density the width would be 500000 pixels. The density is lowered until the width
  // fits MaxSide, and the result reports the density really used, which callers need to place the
  // image at its true size.
  const auto huge = SpriteRasterizer::Rasterize({Box({5000, 10}, {1, 1, 1, 1})}, 100);
  EXPECT_EQ(huge.image.width, SpriteRasterizer::MaxSide);
  EXPECT_LT(huge.pixelsPerUnit, 1.0f);
  EXPECT_EQ(PixelAtLocal(huge, 0, 0).a, 255) << "still drawn, at a lower density";
}

}  // namespace
