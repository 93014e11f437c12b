/*
 * Draws small scenes into a surface in memory and reads single pixels back to check what is
 * visible where. The fixture sets up a world with one camera; a test adds objects, calls Draw,
 * then looks at the surface with Pixel. Later draws reuse the same surface, so a test that draws
 * again also depends on the old frame being painted over. Expected positions follow from the
 * scale: the view is 10 world units high on 640 rows, or 64 pixels a unit.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

// Draws into a plain surface through SDL's software renderer: the same drawing a window gets,
// with no display needed.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pixel counts on this format's four bytes a pixel.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    engine::GameObject* cam = engine_.World().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->orthographicSize = 5;
    camera_->background = {0, 0, 1, 1};
  }
  // Runs even when an assertion in SetUp failed, hence the null checks. The renderer draws into
  // the surface, so it has to go first.
  void TearDown() override {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // Rows are stepped by the pitch, which is in bytes and may be larger than the width times four.
  // The surface's format then sorts the value into channels. Nothing checks the range, so x and y
  // must lie inside the surface.
  SDL_Color Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value;
    std::memcpy(&value, row + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // The size given here is the window's as the display sees it; the surface keeps its 360 by 640
  // pixels. SDL may queue drawing commands, so the frame is presented before a test reads pixels.
  void Draw(int windowWidth = kWidth, int windowHeight = kHeight) {
    engine_->GetDisplay().SetOutput(windowWidth, windowHeight);
    engine::SdlCanvas canvas(sdl_, engine_->GetDisplay());
    engine::Renderer().Draw(engine_.World(), canvas);
    SDL_RenderPresent(sdl_);
  }

  // Half the reference screen, so one screen unit is half a pixel.
  static constexpr int kWidth = 360, kHeight = 640;
  testing_support::TestEngine engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

TEST_F(RendererTest, AShapeIsDrawnWhereTheCameraSeesIt) {
  engine::GameObject* box = engine_.World().CreateObject("Box");
  auto* shape = box->AddComponent<engine::ShapeRenderer>();
  shape->size = {2, 2};
  shape->color = {1, 0, 0, 1};
  box->GetTransform().SetPosition({0, 2.5f, 0});  // a quarter of the height above the centre
  Draw();
  // The box's centre: 2.5 units are 160 pixels, so it lies at row 160, halfway between the top
  // edge and the middle row.
  const SDL_Color inside = Pixel(kWidth / 2, kHeight / 4);
  EXPECT_EQ(inside.r, 255);
  EXPECT_EQ(inside.b, 0);
  // Row 480 is far below the box, which ends at row 224.
  const SDL_Color below = Pixel(kWidth / 2, kHeight * 3 / 4);
  EXPECT_EQ(below.r, 0) << "the background shows elsewhere";
  EXPECT_EQ(below.b, 255);
}

TEST_F(RendererTest, WidgetsAreDrawnOverTheWorldAndHiddenOnesAreNot) {
  engine::GameObject* panel = engine_.World().CreateObject("Panel");
  auto* image = panel->AddComponent<engine::Image>();
  image->x = 0;
  image->y = 0;
  image->width = 360;  // the left half of the reference screen
  image->height = 1280;
  image->color = {0, 1, 0, 1};
  engine::GameObject* hidden = engine_.World().CreateObject("Hidden");
  // White over the whole screen: if it were drawn, the red and blue checks below would see it.
  auto* cover = hidden->AddComponent<engine::Image>();
  cover->width = 720;
  cover->height = 1280;
  cover->color = {1, 1, 1, 1};
  hidden->SetActive(false);
  Draw();
  // The panel's 360 units are 180 pixels, so column 90 lies under it and column 270 beside it.
  EXPECT_EQ(Pixel(kWidth / 4, kHeight / 2).g, 255);
  EXPECT_EQ(Pixel(kWidth / 4, kHeight / 2).r, 0);
  EXPECT_EQ(Pixel(kWidth * 3 / 4, kHeight / 2).b, 255) << "the right half still shows the background";
}

TEST_F(RendererTest, AnEnabledMaterialFillsTheViewWithItsGradientBehindTheWorld) {
  auto material = std::make_shared<engine::Material>();
  material->top = {1, 0, 0, 1};
  material->bottom = {0, 1, 0, 1};
  engine::GameObject* backdrop = engine_.World().CreateObject("Backdrop");
  auto* renderer = backdrop->AddComponent<engine::MaterialRenderer>();
  renderer->material = material;
  engine::GameObject* box = engine_.World().CreateObject("Box");
  auto* shape = box->AddComponent<engine::ShapeRenderer>();
  shape->size = {2, 2};
  shape->color = {1, 1, 1, 1};
  Draw();
  // Column 90 is clear of the box, which spans columns 116 to 244, so these samples see only the
  // gradient.
  const SDL_Color top = Pixel(kWidth / 4, 1), middle = Pixel(kWidth / 4, kHeight / 4),
                  bottom = Pixel(kWidth / 4, kHeight - 2);
  EXPECT_GT(top.r, 245);
  EXPECT_LT(top.g, 10);
  EXPECT_LT(bottom.r, 10);
  EXPECT_GT(bottom.g, 245);
  EXPECT_EQ(top.b, 0) << "the camera's blue background is covered";
  // Three quarters of 255 is 191 for red, and the remaining quarter gives 64 for green.
  EXPECT_NEAR(middle.r, 191, 6) << "a quarter of the way down is three quarters the top colour";
  EXPECT_NEAR(middle.g, 64, 6);
  const SDL_Color onShape = Pixel(kWidth / 2, kHeight / 2);
  // SDL_Color has no equality operator; a vector of ints can be compared and prints as numbers
  // when the check fails.
  EXPECT_EQ((std::vector<int>{onShape.r, onShape.g, onShape.b}), (std::vector<int>{255, 255, 255}))
      << "the world is drawn over the backdrop";

  // Blue can return only if the new frame paints the camera's background over the old gradient.
  renderer->SetEnabled(false);
  Draw();
  EXPECT_EQ(Pixel(kWidth / 4, 1).b, 255) << "a disabled backdrop draws nothing";
  // Enabled again, so that the missing material is the only reason left to draw nothing.
  renderer->SetEnabled(true);
  renderer->material = nullptr;
  Draw();
  EXPECT_EQ(Pixel(kWidth / 4, 1).b, 255) << "nor does one without a material";
}

// The backdrop is drawn in bands of rows: it must still blend smoothly row by row, fill the whole
// view and stay out of the bars of a window of another shape.
TEST_F(RendererTest, TheGradientIsSmoothRowByRowAndStaysInTheView) {
  auto material = std::make_shared<engine::Material>();
  material->top = {0.1f, 0.9f, 0.2f, 1};
  material->bottom = {0.8f, 0.1f, 0.6f, 1};
  engine_.World().CreateObject("Backdrop")->AddComponent<engine::MaterialRenderer>()->material = material;
  camera_->background = {0, 0, 0, 1};
  // The reference screen is 9:16, so a window of 180 by 640 holds a view of 180 by 320 with about
  // 160 rows of bar at each end.
  Draw(kWidth / 2, kHeight);  // a narrow window: the view is letterboxed, bars above and below
  const engine::Display::ViewRect view = engine_->GetDisplay().View();
  // Rounded inwards to the first and last rows that lie wholly in the view, as a row only partly
  // covered could mix with the bar.
  const int top = static_cast<int>(std::ceil(view.y)), bottom = static_cast<int>(view.y + view.height) - 1;
  ASSERT_GT(top, 5) << "there are bars";
  const int x = kWidth / 4;
  EXPECT_EQ((std::vector<int>{Pixel(x, top - 2).r, Pixel(x, top - 2).g, Pixel(x, top - 2).b}), (std::vector<int>{0, 0, 0}))
      << "the bar above stays black";
  EXPECT_EQ((std::vector<int>{Pixel(x, bottom + 2).r, Pixel(x, bottom + 2).g}), (std::vector<int>{0, 0}))
      << "and the one below";
  // 0.1 of 255 is about 26, and 0.8 of it is 204.
  EXPECT_NEAR(Pixel(x, top).r, 26, 2) << "the top colour at the view's top row";
  EXPECT_NEAR(Pixel(x, bottom).r, 204, 2) << "the bottom colour at its bottom row";
  for (int y = top + 1; y <= bottom; ++y) {
    const SDL_Color above = Pixel(x, y - 1), here = Pixel(x, y);
    ASSERT_GE(here.r, above.r) << "red only grows downwards, row " << y;
    ASSERT_LE(here.g, above.g) << "green only fades, row " << y;
    // Red climbs by about 178 over 320 rows, some 0.56 a row. A limit of 2 leaves room for
    // rounding but would catch a band of four rows in one flat colour, which would jump by more
    // than 2.
    ASSERT_LE(here.r - above.r, 2) << "no visible step, row " << y;
    ASSERT_EQ(Pixel(x + 20, y).r, here.r) << "one colour across a row, row " << y;
  }
}

TEST_F(RendererTest, ParticlesLightUpTheirFieldAndNothingOutsideIt) {
  // With no red or green in the background, a pixel with any red in it must belong to a star.
  camera_->background = {0, 0, 0.2f, 1};
  engine::GameObject* stars = engine_.World().CreateObject("Stars");
  auto* emitter = stars->AddComponent<engine::ParticleEmitter>();
  emitter->rate = 40;
  emitter->area = {3, 3};
  emitter->size = 0.15f;
  emitter->color = {1, 1, 1, 1};
  // At 64 pixels a unit the field's position falls at column 20, row 160, well inside the quarter
  // counted below.
  stars->GetTransform().SetPosition({-2.5f, 2.5f, 0});  // the field fills the upper left of the view
  auto sum = [&](int x0, int y0, int x1, int y1) {
    long total = 0;
    int above = 0;  // pixels lighter than the background
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const SDL_Color c = Pixel(x, y);
        total += c.r + c.g;
        above += c.r > 0;
      }
    return std::make_pair(total, above);
  };
  // The upper left quarter of the window holds the field; the lower right lies far from it.
  Draw();
  // Counted before the next Draw, which overwrites the surface.
  const auto field = sum(0, 0, kWidth / 2, kHeight / 2);
  const auto away = sum(kWidth / 2, kHeight / 2, kWidth, kHeight);
  EXPECT_GT(field.second, 200) << "the stars show as dots in their field";
  EXPECT_EQ(away.second, 0) << "no star outside the field";
  const SDL_Color plain = Pixel(kWidth - 2, kHeight - 2);
  // The untouched background: 0.2 of 255 is 51.
  EXPECT_EQ((std::vector<int>{plain.r, plain.g, plain.b}), (std::vector<int>{0, 0, 51}));

  stars->SetActive(false);
  Draw();
  EXPECT_EQ(sum(0, 0, kWidth / 2, kHeight / 2).second, 0) << "a hidden star field draws nothing";
}

}  // namespace
