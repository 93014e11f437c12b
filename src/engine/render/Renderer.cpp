#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

unsigned Packed(Color c) {
  const SDL_Color s = ToSdl(c);
  return (unsigned(s.r) << 24) | (unsigned(s.g) << 16) | (unsigned(s.b) << 8) | s.a;
}

template <class F>
void VisitActive(World& world, F&& f) {
  std::vector<GameObject*> stack(world.Roots().rbegin(), world.Roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    f(*o);
    for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text is off: ") + TTF_GetError());
}

Renderer::~Renderer() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

Renderer::Fit Renderer::FitOf(Vector2 screen, int ww, int wh) const {
  const float scale = std::min(static_cast<float>(ww) / screen.x, static_cast<float>(wh) / screen.y);
  return {scale, (static_cast<float>(ww) - screen.x * scale) / 2, (static_cast<float>(wh) - screen.y * scale) / 2};
}

Vector2 Renderer::WindowToScreen(Vector2 pixel, Vector2 screenSize, int ww, int wh) const {
  const Fit f = FitOf(screenSize, ww, wh);
  return {(pixel.x - f.offsetX) / f.scale, (pixel.y - f.offsetY) / f.scale};
}

TTF_Font* Renderer::Font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const char* path : kFontPaths)
    if ((font = TTF_OpenFont(path, size))) break;
  if (!font && !fontMissing_) {
    fontMissing_ = true;
    Log::Error("No font found (install fonts-dejavu-core): texts are not drawn");
  }
  fonts_[size] = font;
  return font;
}

void Renderer::FillPolygon(const std::vector<Vector2>& pts, Color color, const Fit& fit) {
  if (pts.size() < 3) return;
  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> v;
  v.reserve((pts.size() - 2) * 3);
  auto vertex = [&](Vector2 p) {
    return SDL_Vertex{{p.x * fit.scale + fit.offsetX, p.y * fit.scale + fit.offsetY}, c, {0, 0}};
  };
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    v.push_back(vertex(pts[0]));
    v.push_back(vertex(pts[i]));
    v.push_back(vertex(pts[i + 1]));
  }
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Renderer::DrawText(const std::string& text, int size, Color color, float x, float y, float w, float h, int align,
                        const Fit& fit) {
  if (text.empty()) return;
  const int pixelSize = std::max(6, static_cast<int>(static_cast<float>(size) * fit.scale));
  const auto key = std::make_tuple(text, pixelSize, Packed(color));
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ToSdl(color),
                                                          static_cast<Uint32>(std::max(1.0f, w * fit.scale)));
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
    CachedText cached{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return;
    it = texts_.emplace(key, cached).first;
  }
  it->second.lastUsed = frame_;
  const float px = x * fit.scale + fit.offsetX, py = y * fit.scale + fit.offsetY;
  const float pw = w * fit.scale, ph = h * fit.scale;
  const float tw = static_cast<float>(it->second.w), th = static_cast<float>(it->second.h);
  float tx = px + (pw - tw) / 2;
  if (align == 0) tx = px;
  if (align == 2) tx = px + pw - tw;
  const SDL_FRect dst{tx, py + (ph - th) / 2, tw, th};
  SDL_RenderCopyF(sdl_, it->second.texture, nullptr, &dst);
}

void Renderer::Draw(Engine& engine, int ww, int wh) {
  ++frame_;
  const Vector2 screen = engine.Settings().screenSize;
  const Fit fit = FitOf(screen, ww, wh);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);

  Camera* camera = Camera::Main();
  if (camera) {
    const SDL_Color bg = ToSdl(camera->background);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    const SDL_FRect area{fit.offsetX, fit.offsetY, screen.x * fit.scale, screen.y * fit.scale};
    SDL_RenderFillRectF(sdl_, &area);

    std::vector<const ShapeRenderer*> shapes;
    VisitActive(engine.GetWorld(), [&](GameObject& o) {
      for (const auto& c : o.Components())
        if (auto* s = dynamic_cast<const ShapeRenderer*>(c.get()); s && s->Enabled()) shapes.push_back(s);
    });
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const ShapeRenderer* a, const ShapeRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Vector2> outline;
    for (const ShapeRenderer* s : shapes) {
      s->WorldOutline(outline);
      for (Vector2& p : outline) p = camera->WorldToScreenPoint(Vector3(p));
      FillPolygon(outline, s->color, fit);
    }
  }

  VisitActive(engine.GetWorld(), [&](GameObject& o) {
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (auto* image = dynamic_cast<const Image*>(c.get())) {
        if (image->color.a <= 0) continue;
        FillPolygon({{image->x, image->y}, {image->x + image->width, image->y},
                     {image->x + image->width, image->y + image->height}, {image->x, image->y + image->height}},
                    image->color, fit);
      } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
        const float range = slider->maxValue - slider->minValue;
        const float f = range > 0 ? (slider->Value() - slider->minValue) / range : 0;
        const float x = slider->x, y = slider->y, h = slider->height;
        FillPolygon({{x, y}, {x + slider->width, y}, {x + slider->width, y + h}, {x, y + h}}, slider->backColor, fit);
        const float fw = slider->width * f;
        FillPolygon({{x, y}, {x + fw, y}, {x + fw, y + h}, {x, y + h}}, slider->fillColor, fit);
      } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
        DrawText(text->text, text->fontSize, text->color, text->x, text->y, text->width, text->height,
                 static_cast<int>(text->align), fit);
      }
    }
  });

  // An advertisement covers everything while it shows: a dark screen, its countdown and the close
  // control in the corner.
  if (const AdService* ads = Ads::Service(); ads && ads->Overlay().showing) {
    const AdOverlay& o = ads->Overlay();
    const Vector2 screen = engine.Settings().screenSize;
    FillPolygon({{0, 0}, {screen.x, 0}, {screen.x, screen.y}, {0, screen.y}}, {0.02f, 0.02f, 0.05f, 1}, fit);
    DrawText("Advertisement", 56, {1, 1, 1, 1}, 0, screen.y * 0.42f, screen.x, 80, 1, fit);
    DrawText(std::to_string(static_cast<int>(o.secondsLeft + 0.999f)), 48, {1, 0.84f, 0.29f, 1}, 0, screen.y * 0.5f,
             screen.x, 70, 1, fit);
    FillPolygon({{o.x, o.y}, {o.x + o.width, o.y}, {o.x + o.width, o.y + o.height}, {o.x, o.y + o.height}},
                {1, 1, 1, 0.25f}, fit);
    DrawText("X", 48, {1, 1, 1, 1}, o.x, o.y + o.height / 2 - 30, o.width, 60, 1, fit);
  }

  // Texts not drawn for a while are let go, so a changing counter does not pile up textures.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
