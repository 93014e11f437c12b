/*
 * Checks when a window redraws and when it leaves the shown picture alone. The fixture opens a
 * window and fills a small world with a camera and one box; the test then presents again and
 * again, changing one thing at a time, and reads from Present's result whether it drew.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ShapeRenderer.h"
#include "support/TestEngine.h"

namespace {

// The real window on SDL's dummy video driver (the software renderer).
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver is chosen when the video subsystem starts, so this must come before
    // SDL_InitSubSystem.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    window_ = engine::SdlWindow::Open(engine::DefaultWindowSettings(), error);
    ASSERT_NE(window_, nullptr) << error;
    // The display takes its output from the window here; the test later widens it by hand.
    window_->UpdateDisplay(display_);
    e_.World().CreateObject("Camera")->AddComponent<engine::Camera>();
    shape_ = e_.World().CreateObject("Box")->AddComponent<engine::ShapeRenderer>();
    shape_->size = {1, 1};
  }
  void TearDown() override {
    // The window has to be gone before the video subsystem it belongs to is shut down.
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  testing_support::TestEngine e_;
  engine::Display display_;
  std::unique_ptr<engine::SdlWindow> window_;
  engine::ShapeRenderer* shape_ = nullptr;
};

TEST_F(SdlWindowTest, APictureAlreadyShownIsNotDrawnAgainUnlessItChangedOrWasLost) {
  EXPECT_TRUE(window_->Present(e_.World(), display_)) << "the first picture";
  EXPECT_FALSE(window_->Present(e_.World(), display_)) << "the same picture is left as it is";
  shape_->GetTransform().SetPosition({0.5f, 0, 0});
  EXPECT_TRUE(window_->Present(e_.World(), display_)) << "a sprite moved";
  EXPECT_FALSE(window_->Present(e_.World(), display_));
  window_->Invalidate();
  EXPECT_TRUE(window_->Present(e_.World(), display_)) << "exposed: drawn again";
  // Only the display changes, by ten pixels of width; the world is the same as in the picture
  // before.
  display_.SetOutput(display_.OutputWidth() + 10, display_.OutputHeight(), 1);
  EXPECT_TRUE(window_->Present(e_.World(), display_)) << "another output size";
}

}  // namespace
