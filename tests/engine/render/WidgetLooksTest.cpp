/*
 * Checks the way from a template's name in UI data to the shape an image draws, and the way from a
 * widget to drawing calls. Looks builds a small template library; a TestEngine makes it available
 * to UiLooks::Find, while LibraryResolver hands it to Image::Configure without an engine. The
 * painter tests run WidgetPainter against a RecordingCanvas and judge the calls it stored.
 * Positions on the canvas grow to the right and downwards, whereas shapes have y pointing up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/UiLooks.h"
#include "engine/render/WidgetPainter.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"
#include "engine/ui/Widget.h"
#include "engine/scene/DataTree.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;
using engine::WidgetPainter;
using engine::WidgetRect;
using nlohmann::json;

// A plane whose shape sits on a child, an alias made from it, and a template with no shape.
engine::DataLibrary Looks() {
  engine::DataLibrary library;
  library.AddTemplate("Plane", json::parse(R"({"name": "Plane", "components": [{"type": "Ship"}], "children": [
      {"name": "Visual", "components": [{"type": "ShapeRenderer", "shape": "box", "size": [2, 1]}]}]})"));
  library.AddTemplate("plane-picture", json::parse(R"({"name": "plane-picture", "template": "Plane"})"));
  library.AddTemplate("Kite", json::parse(R"({"name": "Kite", "components": [{"type": "ShapeRenderer", "shape": "circle",
      "radius": 0.5, "offset": [1, 0]}]})"));
  library.AddTemplate("Empty", json::parse(R"({"name": "Empty", "components": [{"type": "AudioSource"}]})"));
  return library;
}

// Answers template lookups from a library alone. It holds a reference, so the library must outlive
// it; object lookups find nothing because the images configured here name no objects.
class LibraryResolver : public engine::ObjectResolver {
 public:
  explicit LibraryResolver(const engine::DataLibrary& library) : library_(library) {}
  engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
  const engine::Template* FindTemplate(std::string_view name) const override { return library_.FindTemplate(name); }

 private:
  const engine::DataLibrary& library_;
};

TEST(UiLooksTest, ANameIsATemplatesFirstShapeFollowingItsBase) {
  // Find is static and takes no library: it looks in the one of the engine that exists at the
  // time, so e has to live through the whole test.
  testing_support::TestEngine e(Looks());
  const engine::UiLooks::Look* plane = engine::UiLooks::Find("Plane");
  ASSERT_NE(plane, nullptr) << "the shape on the template's child";
  // A 2 by 1 box centred on its origin spans -1 to 1 across and -0.5 to 0.5 up.
  EXPECT_FLOAT_EQ(plane->min.x, -1);
  EXPECT_FLOAT_EQ(plane->max.y, 0.5f);
  const engine::UiLooks::Look* alias = engine::UiLooks::Find("plane-picture");
  ASSERT_NE(alias, nullptr) << "an alias draws its base's shape";
  EXPECT_EQ(alias->shape.LookHash(), plane->shape.LookHash());
  // Compares addresses: the pointer handed out earlier must still hold after another look has been
  // added.
  EXPECT_EQ(engine::UiLooks::Find("Plane"), plane) << "made once and kept";
  const engine::UiLooks::Look* kite = engine::UiLooks::Find("Kite");
  ASSERT_NE(kite, nullptr);
  // The circle's centre is at x = 1 and its radius is 0.5, so its left edge is at 0.5.
  EXPECT_FLOAT_EQ(kite->min.x, 0.5f) << "bounds follow the shape's offset";
  for (const char* none : {"Empty", "Missing", ""}) EXPECT_EQ(engine::UiLooks::Find(none), nullptr) << none;
}

TEST(UiLooksTest, LooksGoWithTheEngineWhoseLibraryNamedThem) {
  {
    // The first engine is destroyed at the end of this block, and the look kept for it must go
    // too. If it stayed, the second Find would return a shape from a library that is no longer in
    // use.
    testing_support::TestEngine e(Looks());
    ASSERT_NE(engine::UiLooks::Find("Plane"), nullptr);
  }
  testing_support::TestEngine other;
  EXPECT_EQ(engine::UiLooks::Find("Plane"), nullptr) << "another engine's library has no such template";
}

TEST(ImageDataTest, ASpriteMustNameATemplateWithAShapeAndEdgesMustBeSound) {
  const engine::DataLibrary library = Looks();
  const LibraryResolver resolver(library);
  struct Case {
    const char* fields;
    const char* error;  // empty when the data is sound
  };
  const Case cases[] = {
      {R"({"sprite": "plane-picture", "cornerRadius": 12, "outline": {"color": "#ffffff80", "width": 3}})", ""},
      {R"({"sprite": "Missing"})", "no template 'Missing'"},
      {R"({"sprite": "Empty"})", "has no ShapeRenderer"},
      {R"({"cornerRadius": -1})", "cornerRadius"},
      {R"({"outline": {"color": "#fff"}})", "outline"},
      {R"({"outline": {"color": "#ffffff", "width": -2}})", "outline"},
      {R"({"outline": {"color": "#ffffff", "width": 2, "style": "dashed"}})", "outline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    engine::Image image;
    const engine::DataTree fields = engine::DataTree::Parse(c.fields, "test.json");
    engine::ComponentConfig config(fields.Root(), resolver, "test.json, object 'Picture'");
    // An empty error marks sound data. Otherwise the message has to hold both the expected
    // fragment and the object's name from the config label.
    if (*c.error == 0) {
      EXPECT_NO_THROW(image.Configure(config));
      continue;
    }
    try {
      image.Configure(config);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Picture"), std::string::npos) << "names the object: " << e.what();
    }
  }
}

// Writes down the polygons, sprites and texts it is asked to paint.
class RecordingCanvas : public engine::Canvas {
 public:
  struct Polygon {
    std::vector<Vector2> points;
    engine::Color color;
  };
  struct Sprite {
    std::uint64_t look;
    engine::Color tint;
    engine::SpritePlacement at;
  };
  struct Line {
    std::string text;
    engine::Color color;
    float x, y;
  };
  void Begin() override {}
  void FillScreen(engine::Color) override {}
  void FillPolygon(const std::vector<Vector2>& points, engine::Color color) override { polygons.push_back({points, color}); }
  void DrawText(const std::string& text, int, engine::Color color, float x, float y, float, float, Align) override {
    texts.push_back({text, color, x, y});
  }
  bool DrawSprite(const engine::ShapeRenderer& shape, const engine::SpritePlacement& at) override {
    sprites.push_back({shape.LookHash(), shape.color, at});
    return drawsSprites;
  }
  void End() override {}

  // What DrawSprite answers. Set to false, it plays a canvas that cannot draw looks; the call is
  // still recorded.
  bool drawsSprites = true;
  // Each list keeps the order of its own calls, but nothing records the order between lists, so a
  // test can tell that a shadow came before a fill but not whether a polygon came before a sprite.
  std::vector<Polygon> polygons;
  std::vector<Sprite> sprites;
  std::vector<Line> texts;
};

bool Inside(Vector2 p, const WidgetRect& r) {
  constexpr float e = 1e-3f;
  return p.x >= r.x - e && p.x <= r.x + r.width + e && p.y >= r.y - e && p.y <= r.y + r.height + e;
}

TEST(WidgetPainterTest, RoundedRectanglesStayInsideAndCutTheirCorners) {
  const WidgetRect r{10, 20, 100, 40};
  std::vector<Vector2> square;
  WidgetPainter::RoundedRect(square, r, 0, WidgetPainter::CornerSegments(0));
  ASSERT_EQ(square.size(), 4u) << "square corners are the rectangle itself";
  EXPECT_EQ(square[0].x, 10);
  EXPECT_EQ(square[2].y, 60);

  // The rectangle is 40 high, so 8 is an ordinary radius, 20 is exactly half the shorter side and
  // 500 lies far beyond it.
  for (float radius : {8.0f, 20.0f, 500.0f}) {
    SCOPED_TRACE(radius);
    const int n = WidgetPainter::CornerSegments(radius);
    std::vector<Vector2> round;
    WidgetPainter::RoundedRect(round, r, radius, n);
    ASSERT_EQ(round.size(), static_cast<std::size_t>(4 * n));
    EXPECT_TRUE(std::all_of(round.begin(), round.end(), [&](Vector2 p) { return Inside(p, r); }));
    const auto corner = std::find_if(round.begin(), round.end(), [](Vector2 p) { return p.x == 10 && p.y == 20; });
    EXPECT_EQ(corner, round.end()) << "the top left corner is cut";
    const float left = std::min_element(round.begin(), round.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; })->x;
    EXPECT_NEAR(left, 10, 1e-3) << "the sides still reach the edges";
  }
  // A radius beyond half the shorter side rounds the ends into half circles, never past them.
  std::vector<Vector2> capped, half;
  WidgetPainter::RoundedRect(capped, r, 500, 6);
  // Half of 40 is 20, the largest radius that fits. Both calls use 6 segments, so the points
  // correspond index by index.
  WidgetPainter::RoundedRect(half, r, 20, 6);
  for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(capped[i].x, half[i].x, 1e-3);
}

TEST(WidgetPainterTest, AnOutlinedImageIsItsInsetFillAndABandOfQuadsInTheOutlineColour) {
  testing_support::TestEngine e;
  engine::Image image;
  image.x = 100;
  image.y = 200;
  image.width = 300;
  image.height = 100;
  image.color = {0.1f, 0.2f, 0.3f, 1};
  image.cornerRadius = 24;
  image.outlineColor = {1, 1, 1, 0.5f};
  image.outlineWidth = 4;
  RecordingCanvas canvas;
  WidgetPainter().Paint(image, canvas);
  ASSERT_GT(canvas.polygons.size(), 1u);
  // The fill is painted first, then the outline's quads; the checks below rely on that order. An
  // outline of 4 takes 4 from each side, so 300 by 100 at (100, 200) leaves 292 by 92 at (104,
  // 204).
  const RecordingCanvas::Polygon& fill = canvas.polygons.front();
  EXPECT_EQ(fill.color, image.color);
  EXPECT_TRUE(std::all_of(fill.points.begin(), fill.points.end(),
                          [](Vector2 p) { return Inside(p, {104, 204, 292, 92}); }))
      << "the fill stops where the outline begins";
  const std::size_t quads = canvas.polygons.size() - 1;
  // One quad for each of the 4 × CornerSegments points that RoundedRect gives at this radius, so
  // the band closes all the way round.
  EXPECT_EQ(quads, static_cast<std::size_t>(4 * WidgetPainter::CornerSegments(24)));
  for (std::size_t i = 1; i < canvas.polygons.size(); ++i) {
    EXPECT_EQ(canvas.polygons[i].points.size(), 4u);
    EXPECT_EQ(canvas.polygons[i].color, image.outlineColor);
  }

  // A shadow goes first, below the image.
  image.shadowColor = {0, 0, 0, 0.4f};
  RecordingCanvas shaded;
  WidgetPainter().Paint(image, shaded);
  ASSERT_EQ(shaded.polygons.size(), canvas.polygons.size() + 1);
  EXPECT_EQ(shaded.polygons.front().color, image.shadowColor);
  const auto lowest = [](const std::vector<Vector2>& points) {
    return std::max_element(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; })->y;
  };
  // The image ends at 200 + 100 = 300 and y grows downwards, so the largest y is the lowest point.
  EXPECT_GT(lowest(shaded.polygons.front().points), 300) << "it reaches below the image";
  image.shadowColor.a = 0;

  // A clear image with no outline paints nothing.
  image.color.a = 0;
  image.outlineWidth = 0;
  RecordingCanvas empty;
  WidgetPainter().Paint(image, empty);
  EXPECT_TRUE(empty.polygons.empty());
}

TEST(WidgetPainterTest, AnImageNamingALookDrawsItFittedAndCentredInItsTint) {
  testing_support::TestEngine e(Looks());
  engine::Image image;
  image.x = 0;
  image.y = 0;
  image.width = 400;
  image.height = 100;
  image.color = {0.5f, 1, 0.5f, 1};
  image.sprite = "Kite";  // a circle of radius 0.5 around (1, 0)
  RecordingCanvas canvas;
  WidgetPainter().Paint(image, canvas);
  ASSERT_EQ(canvas.sprites.size(), 1u);
  const RecordingCanvas::Sprite& s = canvas.sprites.front();
  EXPECT_EQ(s.tint, image.color);
  // The circle's bounds are 1 by 1 unit, so the scale is the smaller of 400 / 1 and 100 / 1. The
  // rectangle's middle is (200, 50); the circle's centre lies 1 unit, scaled to 100, right of the
  // shape's origin, which therefore goes to x = 200 - 100 = 100.
  EXPECT_FLOAT_EQ(s.at.unitsPerWorld, 100) << "one unit across fills the shorter side; the shape keeps its form";
  EXPECT_FLOAT_EQ(s.at.origin.x, 100) << "the circle's centre, one unit right of the origin, lands mid-rect";
  EXPECT_FLOAT_EQ(s.at.origin.y, 50);
  EXPECT_TRUE(canvas.polygons.empty());

  // A canvas that cannot draw the look gets the plain rectangle; an unknown name is a rectangle too.
  RecordingCanvas flat;
  flat.drawsSprites = false;
  WidgetPainter().Paint(image, flat);
  // The painter learns of the refusal from DrawSprite's false and then fills the rectangle
  // instead.
  EXPECT_EQ(flat.polygons.size(), 1u);
  image.sprite = "Missing";
  RecordingCanvas unknown;
  WidgetPainter().Paint(image, unknown);
  // Here DrawSprite is not even asked, because the name leads to no look.
  EXPECT_TRUE(unknown.sprites.empty());
  EXPECT_EQ(unknown.polygons.size(), 1u);
}

TEST(WidgetPainterTest, ATextShadowIsDrawnFirstAndOffset) {
  testing_support::TestEngine e;
  engine::Text text;
  text.text = "Level 3";
  text.x = 10;
  text.y = 20;
  text.color = {1, 1, 1, 1};
  RecordingCanvas plain;
  WidgetPainter().Paint(text, plain);
  ASSERT_EQ(plain.texts.size(), 1u) << "no shadow while it is clear";
  text.shadowColor = {0, 0, 0, 0.5f};
  RecordingCanvas shaded;
  WidgetPainter().Paint(text, shaded);
  ASSERT_EQ(shaded.texts.size(), 2u);
  EXPECT_EQ(shaded.texts[0].color, text.shadowColor);
  EXPECT_GT(shaded.texts[0].x, 10);
  EXPECT_GT(shaded.texts[0].y, 20);
  // The text itself comes second, so it lies over its shadow, and it keeps its x of 10: only the
  // shadow is moved.
  EXPECT_EQ(shaded.texts[1].color, text.color);
  EXPECT_EQ(shaded.texts[1].x, 10);
}

}  // namespace
