// The pause panel seen the way a player sees it: the window build (SDL's dummy video driver, the
// same pixels as an X11 window) plays a run, presses the pause button, and its screenshots before
// and after are compared region by region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/PngFile.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

struct Region {
  float x0, y0, x1, y1;  // fractions of the picture
};

// The mean of each colour channel over the region.
std::vector<double> Mean(const engine::RgbaImage& image, Region r) {
  std::vector<double> sum(3, 0);
  int count = 0;
  for (int y = static_cast<int>(r.y0 * image.height); y < static_cast<int>(r.y1 * image.height); ++y)
    for (int x = static_cast<int>(r.x0 * image.width); x < static_cast<int>(r.x1 * image.width); ++x, ++count)
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += image.At(x, y)[c];
  for (double& v : sum) v /= std::max(1, count);
  return sum;
}

double Brightness(const engine::RgbaImage& image, Region r) {
  const std::vector<double> m = Mean(image, r);
  return (m[0] + m[1] + m[2]) / 3;
}

// Pixels of the region brighter than 200 in every channel: white text.
int White(const engine::RgbaImage& image, Region r) {
  int count = 0;
  for (int y = static_cast<int>(r.y0 * image.height); y < static_cast<int>(r.y1 * image.height); ++y)
    for (int x = static_cast<int>(r.x0 * image.width); x < static_cast<int>(r.x1 * image.width); ++x) {
      const std::uint8_t* p = image.At(x, y);
      count += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  return count;
}

TEST(PausePanelScreenshotTest, ThePausePanelCoversTheViewWhilePaused) {
  const testing_support::TempDir work, player;
  const std::filesystem::path flying = work.Path() / "flying.png", paused = work.Path() / "paused.png";
  const auto run = testing_support::RunWindowGame(
      work.Path(), player.Path(),
      "wait 3\ntap TapToStart\nframes 30\nscreenshot " + flying.string() + "\ntap PauseButton\nframes 10\nscreenshot " +
          paused.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.dump["timeScale"], 0.0) << "the game stands still";
  EXPECT_EQ(run.dump["widgets"]["HudCanvas/PausePanel"]["visible"], true);
  auto before = engine::PngFile::Read(flying), after = engine::PngFile::Read(paused);
  ASSERT_TRUE(before) << before.Error();
  ASSERT_TRUE(after) << after.Error();

  // The panel's dark veil over the whole view: the sky on both sides and the HUD's level title
  // show through at a little over a third of their brightness.
  for (const Region sky : {Region{0, 0.15f, 0.2f, 0.3f}, Region{0.8f, 0.55f, 1, 0.75f}, Region{0, 0.85f, 1, 0.98f}}) {
    const double ratio = Brightness(*after, sky) / Brightness(*before, sky);
    EXPECT_GT(ratio, 0.25) << "at " << sky.x0 << "," << sky.y0;
    EXPECT_LT(ratio, 0.5) << "at " << sky.x0 << "," << sky.y0;
  }
  const Region levelTitle{0.3f, 0, 0.7f, 0.05f};
  EXPECT_GT(White(*before, levelTitle), 50) << "the HUD's title is drawn while flying";
  EXPECT_EQ(White(*after, levelTitle), 0) << "and dimmed under the panel";

  // On top of it the panel's own title and buttons, in full colour.
  const Region title{0.2f, 0.34f, 0.8f, 0.41f};
  EXPECT_GT(White(*after, title), 200) << "\"Paused\" is written";
  EXPECT_LT(White(*before, title), 50);
  struct Button {
    const char* name;
    Region left;  // beside the label, plain button colour
    std::vector<double> colour;
  };
  for (const Button& b : {Button{"Resume", {0.30f, 0.46f, 0.34f, 0.52f}, {46, 157, 90}},
                          Button{"Home", {0.30f, 0.56f, 0.34f, 0.62f}, {58, 123, 213}}}) {
    const std::vector<double> m = Mean(*after, b.left);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[static_cast<std::size_t>(c)], b.colour[static_cast<std::size_t>(c)], 12) << b.name;
  }
}

}  // namespace
