/*
 * Draws a two-coloured picture with SDL's software renderer, writes it out as a PNG and reads the
 * file back to compare size, colours and alpha. The same renderer then serves the refusals, a
 * folder that does not exist and a null renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/sdl/SdlScreenshot.h"
#include "engine/render/PngFile.h"
#include "support/TempDir.h"

namespace {

using engine::SdlScreenshot;

TEST(ScreenshotTest, WhatWasDrawnIsWrittenAsAnOpaquePng) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 10, 20, 30, 0);  // a target with no alpha of its own
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawColor(sdl, 250, 100, 0, 255);
  const SDL_Rect right{32, 0, 32, 32};
  SDL_RenderFillRect(sdl, &right);

  testing_support::TempDir dir;
  ASSERT_TRUE(SdlScreenshot::Write(sdl, dir / "shot.png"));
  auto back = engine::PngFile::Read(dir / "shot.png");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 32);
  // Column 5 lies in the cleared half and column 40 in the filled one, which starts at 32. The
  // clear colour had alpha 0, yet 255 must come back.
  const std::uint8_t* left = back->At(5, 5);
  EXPECT_EQ((std::vector<int>{left[0], left[1], left[2], left[3]}), (std::vector<int>{10, 20, 30, 255}));
  const std::uint8_t* orange = back->At(40, 20);
  EXPECT_EQ((std::vector<int>{orange[0], orange[1], orange[2], orange[3]}), (std::vector<int>{250, 100, 0, 255}));

  EXPECT_FALSE(SdlScreenshot::Write(sdl, dir / "no-such-dir" / "shot.png"));
  EXPECT_FALSE(SdlScreenshot::Capture(nullptr));
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
