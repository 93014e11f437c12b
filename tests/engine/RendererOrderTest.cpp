/*
 * Checks the order in which a world is painted by drawing it to a canvas that writes its calls
 * down as text. Renderer::Draw calls the canvas, and each test compares the whole list of calls,
 * so a missing, extra or misplaced one fails it. Later calls paint over earlier ones, which is why
 * the order decides what covers what. The cases are a camera with shapes and widgets, no camera,
 * and an advertisement on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/SimulatedAdService.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

// Writes down what it is asked to paint, one line a call, colours by their red part.
class RecordingCanvas : public engine::Canvas {
 public:
  void Begin() override { calls.push_back("begin"); }
  void FillScreen(engine::Color c) override { calls.push_back("screen " + Red(c)); }
  void FillPolygon(const std::vector<engine::Vector2>& points, engine::Color c) override {
    // Only the first corner's x is kept, cut to a whole number, to tell where the polygon lies.
    calls.push_back("polygon " + Red(c) + " x" + std::to_string(static_cast<int>(points.front().x)));
  }
  void DrawText(const std::string& text, int, engine::Color, float, float, float, float, Align align) override {
    calls.push_back("text " + text + (align == Align::Right ? " right" : ""));
  }
  void End() override { calls.push_back("end"); }

  // Adding 0.5 before the cast rounds to the nearest tenth, so 0.3f gives 3 even if the product
  // lands a little below it.
  static std::string Red(engine::Color c) { return std::to_string(static_cast<int>(c.r * 10 + 0.5f)); }
  std::vector<std::string> calls;
};

TEST(Renderer, ShapesInSortingOrderUnderWidgetsInHierarchyOrder) {
  testing_support::TestEngine e;
  engine::GameObject* camera = e.World().CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->background = {0.1f, 0, 0, 1};
  auto shape = [&](float red, int order) {
    auto* s = e.World().CreateObject("Shape")->AddComponent<engine::ShapeRenderer>();
    s->color = {red, 0, 0, 1};
    s->sortingOrder = order;
  };
  // The order -1 puts the 0.3 shape first; 0.2 and 0.4 tie at 5 and stay as created, giving
  // polygons 3, 2, 4.
  shape(0.2f, 5);
  shape(0.3f, -1);
  shape(0.4f, 5);
  engine::GameObject* panel = e.World().CreateObject("Panel");
  auto* image = panel->AddComponent<engine::Image>();
  image->color = {0.5f, 0, 0, 1};
  image->x = 10;
  auto* clear = e.World().CreateObject("Clear")->AddComponent<engine::Image>();
  // The alpha of 0 keeps this image off the list; otherwise its red would show up as polygon 6.
  clear->color = {0.6f, 0, 0, 0};
  // Label is created after Clear but is a child of Panel, so it follows Panel in the hierarchy and
  // comes before Bar.
  auto* label = e.World().CreateObject("Label", panel)->AddComponent<engine::Text>();
  label->text = "Go";
  label->align = engine::Text::Align::Right;
  auto* bar = e.World().CreateObject("Bar")->AddComponent<engine::Slider>();
  bar->backColor = {0.7f, 0, 0, 1};
  bar->fillColor = {0.8f, 0, 0, 1};
  bar->maxValue = 2;
  bar->SetValue(1);

  RecordingCanvas canvas;
  engine::Renderer().Draw(e.World(), canvas);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "screen 1", "polygon 3 x296", "polygon 2 x296",
                                                     "polygon 4 x296", "polygon 5 x10", "text Go right", "polygon 7 x0",
                                                     "polygon 8 x0", "end"}))
      << "a see-through image is skipped; equal sorting orders keep hierarchy order; shapes in screen units";
}

TEST(Renderer, WithoutACameraOnlyWidgetsAreDrawn) {
  testing_support::TestEngine e;
  e.World().CreateObject("Shape")->AddComponent<engine::ShapeRenderer>();
  e.World().CreateObject("Label")->AddComponent<engine::Text>()->text = "Hi";
  RecordingCanvas canvas;
  engine::Renderer().Draw(e.World(), canvas);
  // Neither the screen fill nor the shape appears, as both need the camera.
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "text Hi", "end"}));
}

TEST(Renderer, AnAdvertisementOnScreenCoversTheWidgetsWithItsCountdownAndCloseControl) {
  testing_support::TestEngine e;
  e.World().CreateObject("Label")->AddComponent<engine::Text>()->text = "Hi";
  auto service = std::make_unique<engine::SimulatedAdService>();
  // Taken before the move empties service; the test still needs to reach the object once the
  // engine holds it.
  engine::SimulatedAdService* ads = service.get();
  e->SetAdService(std::move(service));
  ads->Initialize("1", true, nullptr);
  ads->Load("rewardedVideo", nullptr);
  e.Frames(40);
  ads->Show("rewardedVideo", nullptr);
  // 61 frames of 1/60 second are just over a second, leaving about 3.98, and the countdown reads
  // 4.
  e.Frames(61);  // one second of the five
  RecordingCanvas canvas;
  engine::Renderer().Draw(e.World(), canvas);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "text Hi", "screen 0", "text Advertisement", "text 4",
                                                     "polygon 10 x600", "text X", "end"}));
  // With these, 361 frames have passed since Show, more than the 300 that five seconds take.
  e.Frames(300);
  canvas.calls.clear();
  engine::Renderer().Draw(e.World(), canvas);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "text Hi", "end"})) << "gone when it has ended";
}

}  // namespace
