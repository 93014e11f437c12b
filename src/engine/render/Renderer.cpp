#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

void Box(std::vector<Vector2>& out, float x, float y, float w, float h) {
  out.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

}  // namespace

void Renderer::Draw(const World& world, Canvas& canvas) {
  canvas.Begin();
  if (const Camera* camera = Camera::Main()) {
    canvas.FillScreen(camera->background);
    shapes_.clear();
    world.ForEach<ShapeRenderer>([&](const ShapeRenderer& s) { shapes_.push_back(&s); });
    std::stable_sort(shapes_.begin(), shapes_.end(),
                     [](const ShapeRenderer* a, const ShapeRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    canvas.ClipToScreen(true);
    const float screenHeight = Display::Current().ReferenceSize().y;
    for (const ShapeRenderer* s : shapes_) {
      if (canvas.DrawSprite(*s, SpritePlacement::OnScreen(s->GetTransform(), *camera, screenHeight))) continue;
      s->WorldOutline(outline_);
      for (Vector2& p : outline_) p = camera->WorldToScreenPoint(Vector3(p));
      canvas.FillPolygon(outline_, s->color);
    }
    canvas.ClipToScreen(false);
  }

  world.ForEach<Widget>([&](const Widget& widget) {
    if (auto* image = dynamic_cast<const Image*>(&widget)) {
      if (image->color.a <= 0) return;
      Box(box_, image->x, image->y, image->width, image->height);
      canvas.FillPolygon(box_, image->color);
    } else if (auto* slider = dynamic_cast<const Slider*>(&widget)) {
      const float range = slider->maxValue - slider->minValue;
      const float f = range > 0 ? (slider->Value() - slider->minValue) / range : 0;
      Box(box_, slider->x, slider->y, slider->width, slider->height);
      canvas.FillPolygon(box_, slider->backColor);
      Box(box_, slider->x, slider->y, slider->width * f, slider->height);
      canvas.FillPolygon(box_, slider->fillColor);
    } else if (auto* text = dynamic_cast<const Text*>(&widget)) {
      canvas.DrawText(text->text, text->fontSize, text->color, text->x, text->y, text->width, text->height,
                      static_cast<Canvas::Align>(text->align));
    }
  });
  canvas.End();
}

}  // namespace engine
