#include <gtest/gtest.h>

#include "engine/render/Display.h"

namespace {

TEST(Display, AWiderWindowGetsBarsAndInputMapsBackToTheScreen) {
  engine::Display display({720, 1280});
  // A window twice as wide as the screen's aspect: the screen is centred with bars at both sides.
  display.SetOutput(720, 640);
  const engine::Vector2 topLeft = display.PixelToScreen({180, 0});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 0, 1e-3f);
  const engine::Vector2 centre = display.PixelToScreen({360, 320});
  EXPECT_NEAR(centre.x, 360, 1e-3f);
  EXPECT_NEAR(centre.y, 640, 1e-3f);
}

TEST(Display, WindowPointsScaleByThePixelDensityAndScreenPointsMapBack) {
  engine::Display display({720, 1280});
  display.SetOutput(720, 1280, 2);  // a 360 x 640 point window on a double-density panel
  const engine::Vector2 centre = display.PointToScreen({180, 320});
  EXPECT_NEAR(centre.x, 360, 1e-3f);
  EXPECT_NEAR(centre.y, 640, 1e-3f);
  const engine::Vector2 pixel = display.ScreenToPixel({720, 1280});
  EXPECT_NEAR(pixel.x, 720, 1e-3f);
  EXPECT_NEAR(pixel.y, 1280, 1e-3f);
}

TEST(Display, TheNewestLivingDisplayIsTheCurrentOne) {
  engine::Display outer({720, 1280});
  {
    engine::Display inner({100, 200});
    EXPECT_EQ(engine::Display::Current().ReferenceSize().x, 100);
  }
  EXPECT_EQ(&engine::Display::Current(), &outer);
}

}  // namespace
