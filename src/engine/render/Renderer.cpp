/*
 * Paints a frame back to front in several passes over the world, so the order of the passes is the
 * layering. The main camera turns particles and shapes from world to screen coordinates; the
 * widget pass needs no camera. The member lists are scratch space, refilled before each use.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// The corners go in order round the edge, as a polygon fill needs, and replace what the list held.
void Box(std::vector<Vector2>& out, float x, float y, float w, float h) {
  out.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

}  // namespace

void Renderer::Draw(const World& world, Canvas& canvas) {
  canvas.Begin();
  if (const Camera* camera = Camera::Main()) {
    canvas.FillScreen(camera->background);
    world.ForEach<MaterialRenderer>([&](const MaterialRenderer& m) {
      if (m.material) canvas.FillGradient(m.material->top, m.material->bottom);
    });
    // Clipping spans just the particles and shapes: the background and gradients are painted
    // before it, the widgets after it is lifted.
    canvas.ClipToScreen(true);
    // For example, a height of 1920 and an orthographic size of 10 give 1920 / 20 = 96 screen
    // units per world unit. A size of 0 or less gives 0 instead of a division by zero.
    const float screenHeight = Display::Current().ReferenceSize().y;
    // Screen units per world unit; the camera sees twice its orthographic size from bottom to top.
    const float unitsPerWorld = camera->orthographicSize > 0 ? screenHeight / (2 * camera->orthographicSize) : 0;
    world.ForEach<ParticleEmitter>([&](const ParticleEmitter& e) {
      e.Particles(particles_, camera->GetTransform().Position().y);
      for (const ParticleEmitter::Particle& p : particles_) {
        Color c = e.color;
        c.a *= p.brightness;
        canvas.DrawGlow(camera->WorldToScreenPoint(Vector3{p.position.x, p.position.y, 0}), e.size * unitsPerWorld, c);
      }
    });
    // The pointers from the previous frame may be dangling by now, so the list is emptied before
    // anything reads it.
    shapes_.clear();
    // The list's size before the push is the shape's place. Sorting orders 1, 0, 1 get places 0,
    // 1, 2 and are drawn as places 1, 0, 2.
    world.ForEach<ShapeRenderer>([&](const ShapeRenderer& s) { shapes_.push_back({s.sortingOrder, shapes_.size(), &s}); });
    std::sort(shapes_.begin(), shapes_.end(),
              [](const Placed& a, const Placed& b) { return a.order != b.order ? a.order < b.order : a.place < b.place; });
    for (const Placed& placed : shapes_) {
      const ShapeRenderer* s = placed.shape;
      // A canvas that returns false gets the plain outline filled with the tint instead, without
      // layers, gradient or highlight.
      if (canvas.DrawSprite(*s, SpritePlacement::OnScreen(s->GetTransform(), *camera, screenHeight))) continue;
      s->WorldOutline(outline_);
      for (Vector2& p : outline_) p = camera->WorldToScreenPoint(Vector3(p));
      canvas.FillPolygon(outline_, s->color);
    }
    canvas.ClipToScreen(false);
  }

  world.ForEach<Widget>([&](const Widget& widget) { widgets_.Paint(widget, canvas); });
  if (const AdService* ads = Ads::Service(); ads && ads->Overlay().showing) DrawAdvertisement(ads->Overlay(), canvas);
  canvas.End();
}

// An advertisement covers everything while it shows: a dark screen, its countdown and the close
// control in the corner.
void Renderer::DrawAdvertisement(const AdOverlay& o, Canvas& canvas) {
  canvas.FillScreen({0.02f, 0.02f, 0.05f, 1});
  const Vector2 screen = Input::ScreenSize();
  canvas.DrawText("Advertisement", 56, {1, 1, 1, 1}, 0, screen.y * 0.42f, screen.x, 80, Canvas::Align::Centre);
  // Adding 0.999 before the cast rounds up, so the countdown reaches 0 only at the very end: 4.2
  // seconds shows 5, and exactly 5 still shows 5.
  canvas.DrawText(std::to_string(static_cast<int>(o.secondsLeft + 0.999f)), 48, {1, 0.84f, 0.29f, 1}, 0,
                  screen.y * 0.5f, screen.x, 70, Canvas::Align::Centre);
  Box(box_, o.x, o.y, o.width, o.height);
  canvas.FillPolygon(box_, {1, 1, 1, 0.25f});
  canvas.DrawText("X", 48, {1, 1, 1, 1}, o.x, o.y + o.height / 2 - 30, o.width, 60, Canvas::Align::Centre);
}

}  // namespace engine
