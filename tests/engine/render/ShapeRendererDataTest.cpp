/*
 * Checks how a shape's JSON data becomes the vector sprite that is drawn, and that unsound data is
 * refused. Each case goes through Configure, which turns the JSON into a data tree, reads it into
 * a ShapeRenderer and then demands that no field was left over. Sound data is judged by the result
 * of Sprite(), and in one case by a rasterised pixel as well; bad data must raise a DataError that
 * names its source.
 */
#include <gtest/gtest.h>

#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataError.h"
#include "engine/render/RasterFixtures.h"
#include "engine/scene/DataTreeJson.h"

namespace {

using engine::Paint;
using engine::VectorShape;
using nlohmann::json;

struct NoObjects : engine::ObjectResolver {
  engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
  const engine::Template* FindTemplate(std::string_view) const override { return nullptr; }
};

// Throws engine::DataError for unsound fields. The label given to config is the text that
// BadShapeDataIsANamedError looks for in the message, so the two must change together.
void Configure(engine::ShapeRenderer& shape, const json& fields) {
  NoObjects none;
  const engine::DataTree tree = engine::TreeFromJson(fields);
  engine::ComponentConfig config(tree.Root(), none, "test.json, object 'Visual'");
  shape.Configure(config);
  // Has to come after shape.Configure, because a field counts as read only once the shape has
  // asked for it.
  config.CheckAllRead();
}

TEST(ShapeRendererDataTest, APlainShapeIsAWhiteSpriteThatItsColourTints) {
  engine::ShapeRenderer shape;
  Configure(shape, json::parse(R"({"type": "ShapeRenderer", "shape": "polygon", "points": [[0, 0.32], [0.26, -0.24],
      [-0.26, -0.24]], "color": "#e8f2ff", "sortingOrder": 10})"));
  const engine::VectorSprite sprite = shape.Sprite();
  ASSERT_EQ(sprite.size(), 1u);
  EXPECT_EQ(sprite[0].kind, VectorShape::Kind::Polygon);
  EXPECT_EQ(sprite[0].points.size(), 3u);
  EXPECT_EQ(sprite[0].fill.kind, Paint::Kind::Solid);
  EXPECT_EQ(sprite[0].fill.color, (engine::Color{1, 1, 1, 1}));
  EXPECT_NEAR(shape.color.r, 0xe8 / 255.0f, 1e-6);
  EXPECT_EQ(shape.sortingOrder, 10);
}

TEST(ShapeRendererDataTest, FillOutlineHighlightAndLayersComeFromData) {
  engine::ShapeRenderer shape;
  Configure(shape, json::parse(R"({"shape": "box", "size": [2, 1], "cornerRadius": 0.2,
      "fill": {"gradient": "linear", "stops": [[0, "#ffffff"], [1, "#000000"]]},
      "outline": {"color": "#ff0000", "width": 0.05}, "highlight": 0.4,
      "layers": [{"shape": "circle", "radius": 0.1, "offset": [0.5, 0], "fill": "#00ff0080"},
                 {"shape": "circle", "radius": 0.3, "fill": {"gradient": "radial", "center": [0, 0.1],
                  "stops": [[0, "#ffffff"], [1, "#00000000"]]}}]})"));
  const engine::VectorSprite sprite = shape.Sprite();
  ASSERT_EQ(sprite.size(), 3u);
  const VectorShape& own = sprite[0];
  EXPECT_FLOAT_EQ(own.cornerRadius, 0.2f);
  EXPECT_EQ(own.fill.kind, Paint::Kind::Linear);
  // The box is 1 high and centred on its origin, with y pointing up, so top and bottom lie at 0.5
  // and -0.5.
  EXPECT_EQ(own.fill.from, (engine::Vector2{0, 0.5f})) << "a linear gradient runs from the top by default";
  EXPECT_EQ(own.fill.to, (engine::Vector2{0, -0.5f}));
  EXPECT_FLOAT_EQ(own.outlineWidth, 0.05f);
  EXPECT_EQ(own.outlineColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(own.highlight, 0.4f);
  EXPECT_EQ(sprite[1].offset, (engine::Vector2{0.5f, 0}));
  EXPECT_NEAR(sprite[1].fill.color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(sprite[2].fill.kind, Paint::Kind::Radial);
  EXPECT_EQ(sprite[2].fill.center, (engine::Vector2{0, 0.1f}));
  EXPECT_FLOAT_EQ(sprite[2].fill.radius, 0.3f) << "half the shape's size by default";

  const auto raster = engine::SpriteRasterizer::Rasterize(sprite, 40);
  // At (0.5, 0) only the first layer lies over the box: the second is a circle of radius 0.3
  // around the origin and ends short of it. The gradient from white to black has equal red and
  // green at every point, so the extra green comes from the half-transparent layer.
  const auto dot = testing_support::PixelAtLocal(raster, 0.5f, 0);
  EXPECT_GT(dot.g, dot.r) << "the green layer shows over the gradient";
}

TEST(ShapeRendererDataTest, BadShapeDataIsANamedError) {
  // Values out of range, wrong types, missing parts and unknown fields are all here; for example,
  // the stops at 0.5 and then 0.2 fail because positions may not go backwards.
  const char* bad[] = {
      R"({"shape": "star"})",
      R"({"shape": "polygon"})",
      R"({"shape": "polygon", "points": [[0, 0], [1, 1]]})",
      R"({"cornerRadius": -1})",
      R"({"fill": "red"})",
      R"({"fill": {"gradient": "conic", "stops": [[0, "#ffffff"], [1, "#000000"]]}})",
      R"({"fill": {"gradient": "linear", "stops": [[0, "#ffffff"]]}})",
      R"({"fill": {"gradient": "linear", "stops": [[0.5, "#ffffff"], [0.2, "#000000"]]}})",
      R"({"fill": {"gradient": "linear", "stops": [[0, "#ffffff"], [1, "#000000"]], "angle": 3}})",
      R"({"fill": {"gradient": "radial", "radius": 0, "stops": [[0, "#ffffff"], [1, "#000000"]]}})",
      R"({"outline": {"color": "#000000", "width": -1}})",
      R"({"outline": {"colour": "#000000"}})",
      R"({"outline": 3})",
      R"({"highlight": 2})",
      R"({"layers": {"shape": "box"}})",
      R"({"layers": [{"shape": "box", "color": "#ffffff"}]})",
      R"({"layers": [3]})",
  };
  for (const char* text : bad) {
    engine::ShapeRenderer shape;
    // Only a DataError is caught, so an exception of another type escapes and fails the test,
    // while accepted data reaches ADD_FAILURE.
    try {
      Configure(shape, json::parse(text));
      ADD_FAILURE() << "accepted " << text;
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("test.json, object 'Visual'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
