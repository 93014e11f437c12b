#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Display.h"
#include "support/TestEngine.h"

namespace {

// Texts, polygons and glows drawn through SDL's software renderer into a plain surface the reference screen's size.
class SdlCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    // The output has the surface's size, so the rows given to DrawText are the rows Brightest
    // reads.
    engine_->GetDisplay().SetOutput(kWidth, kHeight);
  }
  void TearDown() override {
    // The renderer draws into the surface and so goes first. Both checks matter because TearDown
    // also runs after a failed assertion in SetUp.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The brightest pixel of the band of rows [top, bottom), by the sum of its channels.
  SDL_Color Brightest(int top, int bottom) const {
    SDL_Color best{0, 0, 0, 0};
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Uint32 value;
        // Rows are found by pitch, which may be more than four bytes times the width.
        std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
        SDL_Color c;
        SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
        // A black band never beats the starting value, so it gives back zeros, alpha included.
        if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
      }
    return best;
  }

  SDL_Color Pixel(int x, int y) const {
    Uint32 value;
    std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  static constexpr int kWidth = 720, kHeight = 1280;
  testing_support::TestEngine engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

TEST_F(SdlCanvasTest, ATextInSeveralColoursIsRenderedOnceAndShowsInEachColour) {
  engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
  canvas.Begin();
  canvas.FillScreen({0, 0, 0, 1});
  // A text, its shadow-like copy in another colour, and a half-faded copy, in bands of their own.
  canvas.DrawText("HOLD", 80, {1, 0, 0, 1}, 0, 0, 720, 200, engine::Canvas::Align::Centre);
  canvas.DrawText("HOLD", 80, {0, 1, 0, 1}, 0, 300, 720, 200, engine::Canvas::Align::Centre);
  canvas.DrawText("HOLD", 80, {1, 1, 1, 0.5f}, 0, 600, 720, 200, engine::Canvas::Align::Centre);
  // Only the texture count needs this one: three draws at size 80 share a rendering and size 40
  // adds the second.
  canvas.DrawText("HOLD", 40, {1, 1, 1, 1}, 0, 900, 720, 200, engine::Canvas::Align::Centre);
  canvas.End();
  // SDL may queue draw calls; presenting flushes them into the surface before it is read.
  SDL_RenderPresent(sdl_);
  ASSERT_NE(Brightest(0, 200).r, 0) << "no text drawn: is fonts-dejavu-core installed?";
  EXPECT_EQ(canvas.TextTextureCount(), 2u) << "one rendering per text and size, whatever the colour";

  struct Band {
    const char* name;
    int top;
    // White at alpha 0.5 over black gives about 128 in each channel, hence the tolerance of 2
    // below.
    SDL_Color want;
  } bands[] = {{"red", 0, {255, 0, 0, 255}}, {"green", 300, {0, 255, 0, 255}}, {"half faded", 600, {128, 128, 128, 255}}};
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    const SDL_Color got = Brightest(band.top, band.top + 200);
    EXPECT_NEAR(got.r, band.want.r, 2);
    EXPECT_NEAR(got.g, band.want.g, 2);
    EXPECT_NEAR(got.b, band.want.b, 2);
  }
  EXPECT_EQ(Brightest(200, 300).r, 0) << "nothing between the bands";
}

TEST_F(SdlCanvasTest, TheSameTextWrapsToEachBoxItIsDrawnIn) {
  engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
  canvas.Begin();
  canvas.FillScreen({0, 0, 0, 1});
  const std::string line = "Collect ten gold in one run";
  canvas.DrawText(line, 40, {1, 1, 1, 1}, 0, 0, 720, 400, engine::Canvas::Align::Centre);
  canvas.DrawText(line, 40, {1, 1, 1, 1}, 0, 500, 160, 700, engine::Canvas::Align::Centre);
  canvas.End();
  SDL_RenderPresent(sdl_);
  ASSERT_NE(Brightest(0, 400).r, 0) << "no text drawn: is fonts-dejavu-core installed?";
  const auto litRows = [&](int top, int bottom) {
    int rows = 0;
    // The text is white, so red alone tells whether a row has any of it.
    for (int y = top; y < bottom; ++y) rows += Brightest(y, y + 1).r > 0;
    return rows;
  };
  EXPECT_EQ(canvas.TextTextureCount(), 2u) << "a narrower box needs a rendering of its own";
  EXPECT_GT(litRows(500, 1200), 2 * litRows(0, 400)) << "the narrow box shows the text on several lines";
}

// Labels in boxes too small for them, at two window sizes: each is shrunk until it stays inside its
// box, where it would otherwise wrap out of it or run past its sides.
TEST_F(SdlCanvasTest, ALabelTooBigForItsBoxIsShrunkToFitInsideIt) {
  struct Case {
    const char* what;
    const char* text;
    int size;
    float width, height;
  };
  const Case cases[] = {{"wraps out of a pill", "Over 150 M", 30, 120, 40},
                        {"a price in a pill", "3000 gold", 30, 110, 40},
                        {"one long word", "Unbreakablewordofalabel", 40, 200, 60},
                        {"a panel line", "Farthest Distance Covered: 100 M", 40, 540, 50}};
  for (const int outputWidth : {720, 360}) {
    engine_->GetDisplay().SetOutput(outputWidth, outputWidth * 16 / 9);
    const float scale = outputWidth / 720.0f;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(outputWidth));
      engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
      canvas.Begin();
      canvas.FillScreen({0, 0, 0, 1});
      const float x = 200, y = 300;
      canvas.DrawText(c.text, c.size, {1, 1, 1, 1}, x, y, c.width, c.height, engine::Canvas::Align::Centre);
      canvas.End();
      SDL_RenderPresent(sdl_);
      // Lit pixels only inside the box (the surface is the reference size; the view fills its top left).
      const int left = static_cast<int>(x * scale), right = static_cast<int>((x + c.width) * scale) + 1;
      const int top = static_cast<int>(y * scale), bottom = static_cast<int>((y + c.height) * scale) + 1;
      int inside = 0, outside = 0;
      for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
          Uint32 value;
          std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 4, 4);
          SDL_Color col;
          SDL_GetRGBA(value, surface_->format, &col.r, &col.g, &col.b, &col.a);
          if (col.r < 40) continue;
          (px >= left && px < right && py >= top && py < bottom ? inside : outside) += 1;
        }
      EXPECT_GT(inside, 0) << "the label is drawn";
      EXPECT_EQ(outside, 0);
    }
  }
}

// Polygons are filled row by row: every pixel whose centre is inside, blended once by the colour's
// alpha (no seams where the triangles of a fan would meet), nothing outside.
TEST_F(SdlCanvasTest, APolygonCoversThePixelsInsideItBlendedOnce) {
  using engine::Vector2;
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    engine::Color color;
    std::vector<std::pair<int, int>> inside, outside;
  } cases[] = {
      {"an opaque diamond", {{100, 100}, {200, 200}, {100, 300}, {0, 200}}, {1, 0, 0, 1},
       {{100, 200}, {100, 110}, {10, 200}, {150, 160}}, {{100, 95}, {5, 150}, {195, 110}, {100, 305}}},
      {"a half-faded triangle", {{400, 100}, {600, 100}, {400, 400}}, {1, 0, 0, 0.5f},
       {{401, 101}, {450, 300}, {590, 105}}, {{399, 200}, {560, 300}, {500, 99}}},
      {"a half-faded octagon, a fan of six triangles", {{300, 500}, {400, 500}, {450, 550}, {450, 650}, {400, 700}, {300, 700}, {250, 650}, {250, 550}},
       {1, 0, 0, 0.5f}, {{350, 600}, {260, 600}, {300, 510}, {410, 685}, {350, 501}}, {{255, 505}, {445, 695}, {350, 705}}},
  };
  engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
  canvas.Begin();
  canvas.FillScreen({0, 0, 1, 1});
  for (const Case& c : cases) canvas.FillPolygon(c.points, c.color);
  canvas.End();
  SDL_RenderPresent(sdl_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int red = static_cast<int>(c.color.a * 255 + 0.5f), blue = 255 - red;
    for (const auto& [x, y] : c.inside) {
      const SDL_Color got = Pixel(x, y);
      EXPECT_NEAR(got.r, red, 2) << "at " << x << ", " << y;
      EXPECT_NEAR(got.b, blue, 2) << "at " << x << ", " << y;
    }
    for (const auto& [x, y] : c.outside) {
      EXPECT_EQ(Pixel(x, y).r, 0) << "at " << x << ", " << y;
      EXPECT_EQ(Pixel(x, y).b, 255) << "at " << x << ", " << y;
    }
  }
}

// A glow adds its colour, full at the centre and fading to nothing at its rim; two glows add up.
TEST_F(SdlCanvasTest, AGlowAddsItsColourFadingToItsRim) {
  engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
  canvas.Begin();
  canvas.FillScreen({0, 0, 0.25f, 1});
  canvas.DrawGlow({200, 200}, 40, {1, 0.5f, 0, 1});
  canvas.DrawGlow({500, 200}, 40, {1, 0, 0, 0.5f});
  canvas.DrawGlow({500, 200}, 40, {1, 0, 0, 0.5f});
  canvas.End();
  SDL_RenderPresent(sdl_);
  EXPECT_NEAR(Pixel(200, 200).r, 255, 3) << "the centre";
  EXPECT_NEAR(Pixel(200, 200).g, 128, 3);
  EXPECT_NEAR(Pixel(200, 200).b, 64, 1) << "added onto the backdrop";
  EXPECT_NEAR(Pixel(220, 200).r, 128, 12) << "half-way out";
  EXPECT_NEAR(Pixel(200, 180).r, 128, 12);
  EXPECT_EQ(Pixel(200, 245).r, 0) << "past the rim";
  EXPECT_EQ(Pixel(245, 200).r, 0);
  EXPECT_NEAR(Pixel(500, 200).r, 255, 3) << "two half glows make a whole one";
  EXPECT_NEAR(Pixel(520, 200).r, 128, 12);
}

// An effect that grows through dozens of size steps in a moment (a shock wave, a flash) leaves at
// most a screenful of sprite textures behind, however large it grew; its last size still shows.
TEST_F(SdlCanvasTest, AGrowingEffectKeepsAtMostAScreenfulOfSpriteTextures) {
  engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
  engine::GameObject* object = engine_.World().CreateObject("Ring");
  auto* ring = object->AddComponent<engine::ShapeRenderer>();
  ring->shape = engine::ShapeRenderer::Shape::Circle;
  ring->radius = 1;
  ring->color = {1, 1, 1, 1};
  ring->fill = engine::Paint::Solid({1, 0.5f, 0, 1});
  const std::size_t screenful = std::size_t{kWidth} * kHeight * 4;
  for (int frame = 0; frame <= 60; ++frame) {
    const float scale = 0.3f * std::pow(10.0f, static_cast<float>(frame) / 60);  // 0.3 to 3 times
    canvas.Begin();
    canvas.FillScreen({0, 0, 0, 1});
    ASSERT_TRUE(canvas.DrawSprite(*ring, {{360, 640}, 100, {scale, scale}, 0}));
    canvas.End();
    ASSERT_LE(canvas.SpriteTextureBytes(), screenful) << "frame " << frame;
  }
  SDL_RenderPresent(sdl_);
  EXPECT_EQ(Pixel(360 + 280, 640).r, 255) << "drawn at its last size, 300 pixels out";
  EXPECT_EQ(Pixel(360 + 320, 640).r, 0);
}

}  // namespace
