/*
 * Checks the decision whether a windowed start can go on, made from three environment values: a
 * chosen video driver, an X display and a Wayland display. BeforeStart looks at those values
 * alone, AfterStart also at whether the start worked and which driver came up, and DriverHint
 * turns them into the list of drivers to try. An empty result from the first two means carry on;
 * otherwise it holds the message to print.
 */
#include <gtest/gtest.h>

#include "engine/platform/DisplayAvailability.h"

namespace {

using engine::DisplayAvailability;
using Env = DisplayAvailability::Environment;

TEST(DisplayAvailabilityTest, WithoutADisplayTheWindowBuildStopsWithOneLine) {
  const auto none = DisplayAvailability::BeforeStart(Env{});
  ASSERT_TRUE(none);
  EXPECT_NE(none->find("DISPLAY"), std::string::npos);
  EXPECT_NE(none->find("xvfb-run"), std::string::npos) << "says how to play anyway";
  EXPECT_NE(none->find("--headless"), std::string::npos);
  EXPECT_EQ(none->find('\n'), std::string::npos);

  // Any one of the three values is enough to let the start go ahead.
  EXPECT_FALSE(DisplayAvailability::BeforeStart(Env{"", ":0", ""}));
  EXPECT_FALSE(DisplayAvailability::BeforeStart(Env{"", "", "wayland-0"}));
  EXPECT_FALSE(DisplayAvailability::BeforeStart(Env{"dummy", "", ""})) << "a driver chosen on purpose";
}

// The same driver can pass or stop: "offscreen" is accepted when it was asked for, but stops the
// start when it came up in place of a desktop driver.
TEST(DisplayAvailabilityTest, AfterStartOnlyADesktopDriverCountsUnlessOneWasChosen) {
  struct Case {
    Env env;
    bool started;
    const char* driver;
    bool stops;
  } cases[] = {
      {{"", ":0", ""}, true, "x11", false},
      {{"", "", "wayland-0"}, true, "wayland", false},
      {{"", ":0", ""}, true, "offscreen", true},  // DISPLAY set but nothing listens there
      {{"", ":0", ""}, true, "KMSDRM", true},
      {{"", ":0", ""}, false, "", true},
      {{"offscreen", "", ""}, true, "offscreen", false},
      {{"dummy", "", ""}, true, "dummy", false},
      {{"x11", "", ""}, false, "", true},  // chosen, and failed: still one line, naming the choice
  };
  for (const Case& c : cases) {
    const auto line = DisplayAvailability::AfterStart(c.env, c.started, c.driver, "boom");
    EXPECT_EQ(line.has_value(), c.stops) << c.driver << " started=" << c.started;
    if (line && !c.env.videoDriver.empty()) {
      EXPECT_NE(line->find("SDL_VIDEODRIVER"), std::string::npos);
    }
  }
}

TEST(DisplayAvailabilityTest, SdlTriesOnlyTheDesktopDisplaysThatAreThere) {
  EXPECT_EQ(DisplayAvailability::DriverHint(Env{"", ":0", ""}), "x11");
  EXPECT_EQ(DisplayAvailability::DriverHint(Env{"", "", "wayland-0"}), "wayland");
  // With both displays present Wayland comes first in the list.
  EXPECT_EQ(DisplayAvailability::DriverHint(Env{"", ":0", "wayland-0"}), "wayland,x11");
  EXPECT_EQ(DisplayAvailability::DriverHint(Env{"offscreen", ":0", ""}), "") << "a chosen driver stays chosen";
}

}  // namespace
