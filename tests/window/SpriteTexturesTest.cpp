#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlSpriteTextures.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRasterizer.h"
#include "support/TestEngine.h"

namespace {

using engine::SdlSpriteTextures;

// Sprites drawn through SDL's software renderer into a plain surface, 200 x 200 pixels with the
// world's origin in the middle and 20 pixels a unit.
class SpriteTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    Clear();
  }
  void TearDown() override {
    textures_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  void Clear() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
  }
  SdlSpriteTextures& Textures() {
    if (!textures_) textures_ = std::make_unique<SdlSpriteTextures>(sdl_);
    return *textures_;
  }
  engine::ShapeRenderer* Box(engine::Vector2 size, engine::Vector3 position, float turn = 0) {
    engine::GameObject* o = engine_.World().CreateObject("Box");
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetLocalEulerAngles({0, 0, turn});
    auto* s = o->AddComponent<engine::ShapeRenderer>();
    s->size = size;
    return s;
  }
  // The world's origin in the middle, 20 pixels a unit, y up.
  static engine::SpritePlacement At(const engine::ShapeRenderer& s) {
    const engine::Transform& t = s.GetTransform();
    const engine::Vector3 p = t.Position(), scale = t.LossyScale();
    return {{100 + p.x * 20, 100 - p.y * 20}, 20, {scale.x, scale.y}, t.RotationZ()};
  }
  void Draw(const engine::ShapeRenderer& s) {
    ASSERT_TRUE(Textures().Draw(s, At(s)));
    SDL_RenderPresent(sdl_);
  }
  SDL_Color Pixel(int x, int y) const {
    Uint32 value;
    std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  testing_support::TestEngine engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlSpriteTextures> textures_;
};

TEST_F(SpriteTexturesTest, AShapeShowsAtItsPlaceInItsColourWithYUp) {
  engine::ShapeRenderer* s = Box({2, 1}, {2, 3, 0});
  s->color = {1, 0, 0, 1};
  Draw(*s);
  // (2, 3) is 40 pixels right of and 60 above the middle; the box is 40 x 20 pixels.
  EXPECT_EQ(Pixel(140, 40).r, 255);
  EXPECT_EQ(Pixel(140, 40).g, 0);
  EXPECT_EQ(Pixel(158, 40).r, 255) << "near the right end";
  EXPECT_EQ(Pixel(165, 40).r, 0) << "past it";
  EXPECT_EQ(Pixel(140, 55).r, 0) << "below it";
  EXPECT_EQ(Pixel(100, 100).r, 0);
}

TEST_F(SpriteTexturesTest, TurnsFollowTheWorldsSenseAndAlphaFades) {
  for (bool bake : {false, true}) {
    SCOPED_TRACE(bake ? "turns drawn into the texture" : "turns made by the copy");
    textures_.reset();
    Textures().SetBakeTurnsAndSizes(bake);
    Clear();
    // A long thin bar turned by 90 degrees stands upright.
    engine::ShapeRenderer* bar = Box({4, 0.5f}, {0, 0, 0}, 90);
    bar->color = {0, 1, 0, 1};
    Draw(*bar);
    EXPECT_EQ(Pixel(100, 65).g, 255) << "reaches up";
    EXPECT_EQ(Pixel(100, 135).g, 255) << "and down";
    EXPECT_EQ(Pixel(65, 100).g, 0) << "no longer sideways";

    // A turn of 30 degrees counter-clockwise lifts the bar's right end.
    Clear();
    bar->GetTransform().SetLocalEulerAngles({0, 0, 30});
    Draw(*bar);
    EXPECT_EQ(Pixel(100 + 30, 100 - 17).g, 255) << "up at the right";
    EXPECT_EQ(Pixel(100 - 30, 100 + 17).g, 255) << "down at the left";
    EXPECT_EQ(Pixel(100 + 30, 100 + 17).g, 0);

    // Mirrored, then turned: the bar that pointed right points left, and the turn takes that end
    // down.
    Clear();
    engine::ShapeRenderer* flag = Box({2, 0.5f}, {0, 0, 0}, 30);
    flag->offset = {1, 0};  // the bar from the origin to the right
    flag->GetTransform().SetLocalScale({-1, 1, 1});
    flag->color = {1, 0, 0, 1};
    Draw(*flag);
    EXPECT_EQ(Pixel(100 - 30, 100 + 17).r, 255) << "the mirrored bar reaches down and left";
    EXPECT_EQ(Pixel(100 - 30, 100 - 17).r, 0);
    EXPECT_EQ(Pixel(100 + 30, 100 - 17).r, 0);
    flag->GetGameObject().SetActive(false);

    Clear();
    bar->GetTransform().SetLocalEulerAngles({0, 0, 0});
    bar->color = {1, 1, 1, 0.5f};
    Draw(*bar);
    EXPECT_NEAR(Pixel(100, 100).r, 128, 2) << "half faded over black";
  }
}

TEST_F(SpriteTexturesTest, ALookIsRasterisedOnceAndAChangedLookAgain) {
  engine::ShapeRenderer* s = Box({1, 1}, {0, 0, 0});
  for (int frame = 0; frame < 5; ++frame) {
    s->color.a = 0.2f * static_cast<float>(frame + 1);  // a blink changes no texture
    Draw(*s);
    Textures().EndFrame();
  }
  EXPECT_EQ(Textures().TextureCount(), 1u);
  s->cornerRadius = 0.2f;
  Draw(*s);
  EXPECT_EQ(Textures().TextureCount(), 2u);
  s->GetTransform().SetLocalScale({3, 3, 1});
  Draw(*s);
  EXPECT_EQ(Textures().TextureCount(), 3u) << "three times the size is drawn anew, sharp";
  EXPECT_EQ(Pixel(100 + 26, 100).r, 255) << "1.5 units out at three times the scale";
  EXPECT_EQ(Pixel(100 + 34, 100).r, 0);

  s->GetTransform().SetLocalScale({0, 1, 1});
  EXPECT_TRUE(Textures().Draw(*s, At(*s))) << "nothing to draw is no failure";
}

// A box as big as the surface, filled from top to bottom: filled row by row, without a texture,
// in the colours the rasteriser gives the same look, tinted and mirrored as a texture would be.
TEST_F(SpriteTexturesTest, ABigPlainBoxIsFilledInTheRasterisersColoursWithoutATexture) {
  struct Case {
    const char* name;
    engine::Color tint;
    float scaleY;  // -1: mirrored upside down
  } cases[] = {
      {"untinted", {1, 1, 1, 1}, 1},
      {"tinted and half faded", {1, 0.5f, 0.25f, 0.5f}, 1},
      {"mirrored", {1, 1, 1, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    textures_.reset();
    Clear();
    engine::ShapeRenderer* sky = Box({10, 10}, {0, 0, 0});
    sky->fill.kind = engine::Paint::Kind::Linear;
    sky->fill.from = {0, 5};
    sky->fill.to = {0, -5};
    sky->fill.stops = {{0, {0.04f, 0.07f, 0.16f, 1}}, {0.3f, {0.9f, 0.2f, 0.1f, 1}}, {1, {0.19f, 0.17f, 0.42f, 1}}};
    sky->color = c.tint;
    sky->GetTransform().SetLocalScale({1, c.scaleY, 1});
    Draw(*sky);
    EXPECT_EQ(Textures().TextureCount(), 0u);

    const engine::RasterSprite raster = engine::SpriteRasterizer::Rasterize(sky->Sprite(), 20);
    ASSERT_EQ(raster.image.height, 200 + 2 * engine::SpriteRasterizer::Padding);
    for (int y : {0, 30, 59, 60, 100, 150, 199}) {
      // The rasterised box, read upside down when the object is mirrored.
      const int ry = (c.scaleY < 0 ? 199 - y : y) + engine::SpriteRasterizer::Padding;
      const std::uint8_t* want = raster.image.At(100 + engine::SpriteRasterizer::Padding, ry);
      const SDL_Color got = Pixel(100, y);
      const float a = c.tint.a;
      EXPECT_NEAR(got.r, want[0] * c.tint.r * a, 2) << "row " << y;
      EXPECT_NEAR(got.g, want[1] * c.tint.g * a, 2) << "row " << y;
      EXPECT_NEAR(got.b, want[2] * c.tint.b * a, 2) << "row " << y;
    }
    sky->GetGameObject().SetActive(false);
  }

  // A small one, a turned one and a rounded one are textures as before.
  engine::ShapeRenderer* small = Box({2, 2}, {0, 0, 0});
  Draw(*small);
  EXPECT_EQ(Textures().TextureCount(), 1u);
  engine::ShapeRenderer* turned = Box({10, 10}, {0, 0, 0}, 30);
  Draw(*turned);
  EXPECT_EQ(Textures().TextureCount(), 2u);
  engine::ShapeRenderer* rounded = Box({10, 10}, {0, 0, 0});
  rounded->cornerRadius = 1;
  Draw(*rounded);
  EXPECT_EQ(Textures().TextureCount(), 3u);
}


// A turning look is turned from one upright picture kept for it; a turn step let go hands its
// texture to the next one, which must show that turn alone.
TEST_F(SpriteTexturesTest, ATurningLookIsTurnedFromOneUprightPictureAndReusedTexturesShowOnlyTheNewTurn) {
  using Cache = engine::SpriteCache<int>;
  Textures().SetBakeTurnsAndSizes(true);
  engine::ShapeRenderer* bar = Box({4, 0.5f}, {0, 0, 0}, 30);
  bar->color = {0, 1, 0, 1};
  Draw(*bar);
  EXPECT_EQ(Textures().UprightCount(), 1u);
  for (unsigned f = 0; f <= Cache::MaxIdleTurnFrames; ++f) Textures().EndFrame();
  EXPECT_EQ(Textures().TextureCount(), 0u) << "the idle turn step went";

  // The mirror image of the last turn: it covers the same part of the square, over its pixels.
  Clear();
  bar->GetTransform().SetLocalEulerAngles({0, 0, 150});
  Draw(*bar);
  EXPECT_EQ(Pixel(100 - 30, 100 - 17).g, 255) << "up at the left";
  EXPECT_EQ(Pixel(100 + 30, 100 + 17).g, 255) << "down at the right";
  EXPECT_EQ(Pixel(100 + 30, 100 - 17).g, 0) << "nothing left of the turn before";
  EXPECT_EQ(Pixel(100 - 30, 100 + 17).g, 0);
  EXPECT_EQ(Textures().UprightCount(), 1u) << "the same upright picture";

  for (unsigned f = 0; f <= Cache::MaxIdleFrames; ++f) Textures().EndFrame();
  EXPECT_EQ(Textures().UprightCount(), 0u) << "let go once the look stopped showing";
  EXPECT_EQ(Textures().UprightBytes(), 0u);
}

// A look too large to keep upright is rasterised at each turn step, as before.
TEST_F(SpriteTexturesTest, ALookTooLargeToKeepUprightIsStillDrawnTurned) {
  Textures().SetBakeTurnsAndSizes(true);
  // 13 units a side at 20 pixels a unit: 262 x 262 pixels, over the bytes kept upright.
  engine::ShapeRenderer* big = Box({13, 13}, {0, 0, 0}, 45);
  big->color = {1, 0, 0, 1};
  Draw(*big);
  EXPECT_EQ(Textures().UprightCount(), 0u);
  EXPECT_EQ(Pixel(100, 100).r, 255);
  EXPECT_EQ(Pixel(100, 20).r, 255) << "a corner turned upwards";
  EXPECT_EQ(Pixel(3, 3).r, 0) << "outside the turned square";
}

}  // namespace
