/*
 * Draws the application icon at several sizes and writes it as an SVG, then checks the pixels and
 * the file's text. The icon comes from the template called app-icon, looked up in whichever
 * library was last given to UiLooks::Install. That library is state shared between tests, so each
 * test installs its own before it expects a picture, and the fixture takes it out again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/AppIcon.h"
#include "engine/render/UiLooks.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/DataTreeJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A white triangle pointing up (y is up in data), through an alias as the shipped data has it.
engine::DataLibrary Arrow() {
  engine::DataLibrary library;
  library.AddTemplate("Arrow", json::parse(R"({"name": "Arrow", "children": [{"name": "Visual", "components": [
      {"type": "ShapeRenderer", "shape": "polygon", "points": [[0, 0.5], [0.4, -0.5], [-0.4, -0.5]], "fill": "#ffffff"}]}]})"));
  library.AddTemplate("app-icon", json::parse(R"({"name": "app-icon", "template": "Arrow"})"));
  return library;
}

class AppIconTest : public ::testing::Test {
 protected:
  // Runs after every test, so none starts with a library left from the one before; the "no
  // library" check depends on that.
  void TearDown() override { engine::UiLooks::Install(nullptr); }

  // The share of row `y` (a fraction of the height) that is near white.
  static float WhiteShare(const engine::RgbaImage& image, float y) {
    // Truncates to a whole row counted from the top: 0.7 of 64 is 44.8, so row 44. `y` must stay
    // below 1, since 1 would give a row past the last.
    const int row = static_cast<int>(y * image.height);
    int white = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, row);
      // The margin below 255 admits slightly tinted whites, but a pixel that is at all transparent
      // does not count.
      if (p[0] > 230 && p[1] > 230 && p[2] > 230 && p[3] == 255) ++white;
    }
    return static_cast<float>(white) / image.width;
  }
};

TEST_F(AppIconTest, TheLookIsDrawnUprightAndCentredOnARoundedBackdrop) {
  const engine::DataLibrary library = Arrow();
  engine::UiLooks::Install(&library);
  for (const int side : {16, 64, 512}) {
    SCOPED_TRACE(side);
    const engine::RgbaImage icon = engine::AppIcon::Draw(side);
    ASSERT_EQ(icon.width, side);
    ASSERT_EQ(icon.height, side);
    EXPECT_EQ(icon.At(0, 0)[3], 0) << "the backdrop's corners are round";
    const std::uint8_t* edge = icon.At(side / 2, side / 16 + 1);
    EXPECT_EQ(edge[3], 255) << "the backdrop fills the square";
    EXPECT_LT(edge[0] + edge[1] + edge[2], 3 * 120) << "and is dark, so a white glider shows";
    if (side >= 64) {
      // Rows count downwards while the data's y points up, so a drawing that was not flipped would
      // have its wide base here and fail.
      EXPECT_LT(WhiteShare(icon, 0.25f), WhiteShare(icon, 0.7f)) << "the tip is at the top";
      EXPECT_GT(WhiteShare(icon, 0.7f), 0.2f) << "the shape fills most of the square";
      EXPECT_EQ(WhiteShare(icon, 0.05f), 0) << "and stays inside it";
    }
  }
}

TEST_F(AppIconTest, WithoutTheLookThereIsNoIcon) {
  EXPECT_TRUE(engine::AppIcon::Draw(64).Empty()) << "no library";
  engine::DataLibrary other;
  // Copies the shape without the app-icon alias, so a library is installed and only the name is
  // lacking.
  other.AddTemplate("Arrow", engine::JsonFromTree(Arrow().FindTemplate("Arrow")->description));
  engine::UiLooks::Install(&other);
  EXPECT_TRUE(engine::AppIcon::Draw(64).Empty()) << "no look of that name";
  testing_support::TempDir dir;
  EXPECT_FALSE(engine::AppIcon::WriteSvg(dir / "icon.svg", 64));
  EXPECT_FALSE(std::filesystem::exists(dir / "icon.svg"));

  // With the look back in place, an empty result below can come only from the size. A side of 1 <<
  // 20 would need 4 TiB at four bytes a pixel.
  const engine::DataLibrary library = Arrow();
  engine::UiLooks::Install(&library);
  EXPECT_TRUE(engine::AppIcon::Draw(0).Empty());
  EXPECT_TRUE(engine::AppIcon::Draw(1 << 20).Empty()) << "an absurd size costs nothing";
}

TEST_F(AppIconTest, TheSvgHoldsTheShapesAsVectors) {
  const engine::DataLibrary library = Arrow();
  engine::UiLooks::Install(&library);
  testing_support::TempDir dir;
  ASSERT_TRUE(engine::AppIcon::WriteSvg(dir / "icon.svg", 256));
  const std::string svg = testing_support::TempDir::ReadText(dir / "icon.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find("<path"), std::string::npos) << "shapes, not a picture";
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "no embedded bitmap";
}

TEST_F(AppIconTest, TheShippedDataNamesTheIcon) {
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  engine::UiLooks::Install(&library);
  EXPECT_FALSE(engine::AppIcon::Draw(64).Empty());
}

}  // namespace
