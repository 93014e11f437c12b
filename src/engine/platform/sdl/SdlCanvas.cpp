#include "engine/platform/sdl/SdlCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/LookHasher.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/platform/sdl/SystemFont.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The whole pixels around [x0, x1) by [y0, y1), with a pixel more on each side for the renderer's
// rounding.
RepaintAreas::Rect Around(float x0, float y0, float x1, float y1) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return {};
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  return {whole(std::floor(x0)) - 1, whole(std::floor(y0)) - 1, whole(std::ceil(x1)) + 1, whole(std::ceil(y1)) + 1};
}

bool Overlap(const RepaintAreas::Rect& a, const RepaintAreas::Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}


}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* sdl, const Display& display) : sdl_(sdl), display_(display), sprites_(sdl), glows_(sdl) {
  // SDL's software renderer turns or stretches a copy several times slower than it makes a plain
  // one; turned and scaled sprites are then drawn at their turn and size into textures of their own.
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  sprites_.SetBakeTurnsAndSizes(software_);
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text is off: ") + TTF_GetError());
}

SdlCanvas::~SdlCanvas() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  if (font_) TTF_CloseFont(font_);
}

// One face for every size: each face opened costs FreeType and HarfBuzz some 200 KB.
TTF_Font* SdlCanvas::Font(int size) {
  if (!font_ && !fontMissing_) {
    const SystemFont::Found& face = SystemFont::Sans();
    if (!face.file.empty()) font_ = TTF_OpenFont(face.file.c_str(), size);
    if (!font_) {
      fontMissing_ = true;
      Log::Error(face.file.empty() ? face.problem + ": texts are not drawn"
                                   : "Font " + face.file.string() + ": " + TTF_GetError() + ": texts are not drawn");
      return nullptr;
    }
    fontSize_ = size;
  }
  if (font_ && size != fontSize_ && TTF_SetFontSize(font_, size) == 0) fontSize_ = size;
  return font_ && fontSize_ == size ? font_ : nullptr;
}

void SdlCanvas::FillPolygon(const std::vector<Vector2>& pts, Color color) {
  if (!keep_) {
    PaintPolygon(pts, color);
    return;
  }
  if (pts.size() < 3 || ToSdl(color).a == 0) return;
  const Display::ViewRect& fit = display_.View();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  // A word at a time: a screen of rounded panels is thousands of points a frame.
  std::uint64_t points = pts.size();
  for (const Vector2& p : pts) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof p);
    std::memcpy(&bits, &p, sizeof bits);
    points = (points ^ bits) * 0x100000001b3ull;
    points ^= points >> 29;
  }
  LookHasher look;
  look.Add(points);
  look.Add(color);
  for (const Vector2& p : pts) {
    x0 = std::min(x0, p.x * fit.scale + fit.x);
    x1 = std::max(x1, p.x * fit.scale + fit.x);
    y0 = std::min(y0, p.y * fit.scale + fit.y);
    y1 = std::max(y1, p.y * fit.scale + fit.y);
  }
  Call call{Call::Kind::Polygon};
  call.color = color;
  call.first = static_cast<std::uint32_t>(points_.size());
  call.count = static_cast<std::uint32_t>(pts.size());
  call.bounds = Around(x0, y0, x1, y1);
  points_.insert(points_.end(), pts.begin(), pts.end());
  Keep(call, look.Value());
}

void SdlCanvas::PaintPolygon(const std::vector<Vector2>& pts, Color color) {
  if (pts.size() < 3) return;
  const SDL_Color c = ToSdl(color);
  const Display::ViewRect& fit = display_.View();
  // A box on the screen's axes (a panel, a bar) is a rectangle fill, which SDL's software renderer
  // does many times faster than the same area in triangles.
  if (software_ && pts.size() == 4 && pts[0].y == pts[1].y && pts[1].x == pts[2].x && pts[2].y == pts[3].y && pts[3].x == pts[0].x) {
    const float x0 = std::min(pts[0].x, pts[2].x), x1 = std::max(pts[0].x, pts[2].x);
    const float y0 = std::min(pts[0].y, pts[2].y), y1 = std::max(pts[0].y, pts[2].y);
    const SDL_FRect area{x0 * fit.scale + fit.x, y0 * fit.scale + fit.y, (x1 - x0) * fit.scale, (y1 - y0) * fit.scale};
    if (c.a == 0 || area.w <= 0 || area.h <= 0) return;
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(sdl_, &area);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (software_) {
    FillRows(pts, c);
    return;
  }
  std::vector<SDL_Vertex>& v = vertices_;
  v.clear();
  auto vertex = [&](Vector2 p) {
    return SDL_Vertex{{p.x * fit.scale + fit.x, p.y * fit.scale + fit.y}, c, {0, 0}};
  };
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    v.push_back(vertex(pts[0]));
    v.push_back(vertex(pts[i]));
    v.push_back(vertex(pts[i + 1]));
  }
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Each row of pixels whose centres the polygon covers is one rectangle, all of them one fill: SDL's
// software renderer blends a shaded triangle through a scratch surface of its bounds (a fan over a
// large rounded panel makes dozens of them a frame), a rectangle straight onto the picture.
void SdlCanvas::FillRows(const std::vector<Vector2>& pts, SDL_Color c) {
  if (c.a == 0) return;
  const Display::ViewRect& fit = display_.View();
  float top = INFINITY, bottom = -INFINITY;
  for (const Vector2& p : pts) {
    top = std::min(top, p.y * fit.scale + fit.y);
    bottom = std::max(bottom, p.y * fit.scale + fit.y);
  }
  if (!std::isfinite(top) || !std::isfinite(bottom)) return;
  std::vector<SDL_FRect>& rows = rows_;
  rows.clear();
  int first = static_cast<int>(std::ceil(top - 0.5f)), end = static_cast<int>(std::ceil(bottom - 0.5f));
  // Repainting an area, only its rows.
  if (area_) {
    first = std::max(first, area_->y0);
    end = std::min(end, area_->y1);
  }
  for (int row = first; row < end; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    float left = INFINITY, right = -INFINITY;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
      const float ay = a.y * fit.scale + fit.y, by = b.y * fit.scale + fit.y;
      if ((ay <= y) == (by <= y)) continue;  // the edge does not cross this row's centre line
      const float ax = a.x * fit.scale + fit.x, bx = b.x * fit.scale + fit.x;
      const float x = ax + (y - ay) * (bx - ax) / (by - ay);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    const float x0 = std::ceil(left - 0.5f), x1 = std::ceil(right - 0.5f);
    if (x1 > x0) rows.push_back({x0, static_cast<float>(row), x1 - x0, 1});
  }
  if (rows.empty()) return;
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectsF(sdl_, rows.data(), static_cast<int>(rows.size()));
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::FillGradient(Color top, Color bottom) {
  if (!keep_) {
    PaintGradient(top, bottom);
    return;
  }
  const Display::ViewRect& fit = display_.View();
  Call call{Call::Kind::FillGradient};
  call.color = top;
  call.bottom = bottom;
  call.bounds = Around(fit.x, fit.y, fit.x + fit.width, fit.y + fit.height);
  LookHasher look;
  look.Add(top);
  look.Add(bottom);
  Keep(call, look.Value());
}

void SdlCanvas::PaintGradient(Color top, Color bottom) {
  const Display::ViewRect& fit = display_.View();
  if (!software_) {
    // A GPU shades two triangles for nothing.
    SDL_Color t = ToSdl(top), b = ToSdl(bottom);
    t.a = b.a = 255;  // a backdrop, so opaque like FillScreen
    const float l = fit.x, r = fit.x + fit.width, u = fit.y, d = fit.y + fit.height;
    const SDL_Vertex corners[6] = {{{l, u}, t, {0, 0}}, {{r, u}, t, {0, 0}}, {{r, d}, b, {0, 0}},
                                   {{l, u}, t, {0, 0}}, {{r, d}, b, {0, 0}}, {{l, d}, b, {0, 0}}};
    SDL_RenderGeometry(sdl_, nullptr, corners, 6, nullptr, 0);
    return;
  }
  int first = static_cast<int>(std::floor(fit.y)), end = static_cast<int>(std::ceil(fit.y + fit.height));
  if (end <= first || !(fit.width > 0)) return;
  // Repainting an area, only its rows.
  if (area_) {
    first = std::max(first, area_->y0);
    end = std::min(end, area_->y1);
    if (end <= first) return;
  }
  // The colour changes only from row to row: each run of rows of one colour is an opaque
  // rectangle fill, where SDL's software renderer would shade a screen of triangles pixel by pixel
  // (about 4 ms a frame at 540 x 960).
  auto rowColour = [&](int row) {
    const float t = std::clamp((static_cast<float>(row) + 0.5f - fit.y) / fit.height, 0.0f, 1.0f);
    SDL_Color c = ToSdl({top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, 1});
    c.a = 255;  // a backdrop, so opaque like FillScreen
    return c;
  };
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  int runStart = first;
  SDL_Color run = rowColour(first);
  for (int row = first + 1; row <= end; ++row) {
    const SDL_Color c = row < end ? rowColour(row) : SDL_Color{};
    if (row < end && same(c, run)) continue;
    SDL_SetRenderDrawColor(sdl_, run.r, run.g, run.b, 255);
    const SDL_FRect band{fit.x, static_cast<float>(runStart), fit.width, static_cast<float>(row - runStart)};
    SDL_RenderFillRectF(sdl_, &band);
    runStart = row;
    run = c;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::DrawGlow(Vector2 centre, float radius, Color color) {
  if (!keep_) {
    PaintGlow(centre, radius, color);
    return;
  }
  const Display::ViewRect& fit = display_.View();
  const float pr = radius * fit.scale;
  if (!(pr > 0) || !(color.a > 0)) return;
  const float shown = std::max(pr, 1.0f), x = centre.x * fit.scale + fit.x, y = centre.y * fit.scale + fit.y;
  Call call{Call::Kind::Glow};
  call.at = centre;
  call.radius = radius;
  call.color = color;
  // A dot texture's side is twice its radius rounded, plus one, placed on the rounded centre.
  call.bounds = Around(x - shown - 1, y - shown - 1, x + shown + 2, y + shown + 2);
  LookHasher look;
  look.Add(centre);
  look.Add(radius);
  look.Add(color);
  Keep(call, look.Value());
}

void SdlCanvas::PaintGlow(Vector2 centre, float radius, Color color) {
  const Display::ViewRect& fit = display_.View();
  const float pr = radius * fit.scale;
  if (!(pr > 0) || !(color.a > 0)) return;
  // Below a pixel or so a fan shows nothing; such a dot stays one pixel wide and dims instead.
  const float shown = std::max(pr, 1.0f);
  SDL_Color inner = ToSdl(color);
  inner.a = static_cast<Uint8>(std::clamp(color.a * std::min(1.0f, pr), 0.0f, 1.0f) * 255.0f + 0.5f);
  SDL_Color rim = inner;
  rim.a = 0;
  const SDL_FPoint c{centre.x * fit.scale + fit.x, centre.y * fit.scale + fit.y};
  if (software_ && glows_.Draw(c.x, c.y, shown, inner.r, inner.g, inner.b, inner.a)) return;
  constexpr int kSegments = 10;
  std::vector<SDL_Vertex>& v = vertices_;
  v.clear();
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
    const float a1 = 2 * 3.14159265f * static_cast<float>(i + 1) / kSegments;
    v.push_back({c, inner, {0, 0}});
    v.push_back({{c.x + shown * std::cos(a0), c.y + shown * std::sin(a0)}, rim, {0, 0}});
    v.push_back({{c.x + shown * std::cos(a1), c.y + shown * std::sin(a1)}, rim, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_ADD);
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// A text that would spill out of its box (wrapped onto more lines than the box is tall, or with a
// word wider than the box) is rendered smaller until it fits, down to a size still legible. One
// line taller than its box is left alone: a title's box may be set tight around its line.
SDL_Surface* SdlCanvas::RenderFitted(const std::string& text, int pixelSize, std::uint32_t wrapWidth, float boxHeight) {
  constexpr int kSmallestFitted = 10;
  for (int size = pixelSize;; size = std::max(kSmallestFitted, size * 9 / 10)) {
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth);
    if (!surface) return nullptr;
    const bool tooWide = static_cast<Uint32>(surface->w) > wrapWidth;
    const bool tooTall = surface->h > boxHeight + 1 && surface->h > TTF_FontLineSkip(font) * 3 / 2;
    if ((!tooWide && !tooTall) || size <= kSmallestFitted) return surface;
    SDL_FreeSurface(surface);
  }
}

const SdlCanvas::CachedText* SdlCanvas::Text(const std::string& text, int pixelSize, std::uint32_t wrapWidth,
                                             float boxHeight) {
  const auto key = std::make_tuple(text, pixelSize, wrapWidth);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    SDL_Surface* surface = RenderFitted(text, pixelSize, wrapWidth, boxHeight);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
    CachedText cached{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(key, cached).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void SdlCanvas::DrawText(const std::string& text, int size, Color color, float x, float y, float w, float h,
                         Align align) {
  const Display::ViewRect& fit = display_.View();
  if (text.empty()) return;
  const int pixelSize = std::max(6, static_cast<int>(static_cast<float>(size) * fit.scale));
  // One rendering per text, size and wrap width, in white: the copy takes its colour and opacity,
  // so a text and its shadow, or a text that changes colour, share one texture.
  const auto wrapWidth = static_cast<Uint32>(std::max(1.0f, w * fit.scale));
  const CachedText* cached = Text(text, pixelSize, wrapWidth, h * fit.scale);
  if (!cached) return;
  const float px = x * fit.scale + fit.x, py = y * fit.scale + fit.y;
  const float pw = w * fit.scale, ph = h * fit.scale;
  const float tw = static_cast<float>(cached->w), th = static_cast<float>(cached->h);
  float tx = px + (pw - tw) / 2;
  if (align == Align::Left) tx = px;
  if (align == Align::Right) tx = px + pw - tw;
  const Vector2 at{tx, py + (ph - th) / 2};
  if (!keep_) {
    PaintText(*cached, at, color);
    return;
  }
  if (ToSdl(color).a == 0) return;
  Call call{Call::Kind::Text};
  call.text = cached;
  call.at = at;
  call.color = color;
  call.bounds = Around(at.x, at.y, at.x + tw, at.y + th);
  LookHasher look;
  look.Add(static_cast<std::uint64_t>(std::hash<std::string>{}(text)));
  look.Add(static_cast<std::uint64_t>(pixelSize));
  look.Add(static_cast<std::uint64_t>(wrapWidth));
  look.Add(at);
  look.Add(color);
  Keep(call, look.Value());
}

void SdlCanvas::PaintText(const CachedText& text, Vector2 at, Color color) {
  const SDL_FRect dst{at.x, at.y, static_cast<float>(text.w), static_cast<float>(text.h)};
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(text.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(text.texture, c.a);
  SDL_RenderCopyF(sdl_, text.texture, nullptr, &dst);
}

void SdlCanvas::SetKeepsPicture(bool keep) {
  keep_ = keep && software_;
  repaint_.Forget();
}

void SdlCanvas::DrawCaret(const std::string& text, int size, Color color, float x, float y, float w, float h,
                          Align align) {
  const Display::ViewRect& fit = display_.View();
  const int pixelSize = std::max(6, static_cast<int>(static_cast<float>(size) * fit.scale));
  // The bar spans the font's line, whatever the letters typed so far reach.
  TTF_Font* font = Font(pixelSize);
  if (!font || fit.scale <= 0) return;
  const float lineHeight = static_cast<float>(TTF_FontHeight(font)) / fit.scale;
  float tw = 0;
  if (!text.empty()) {
    const auto wrapWidth = static_cast<Uint32>(std::max(1.0f, w * fit.scale));
    const CachedText* cached = Text(text, pixelSize, wrapWidth, h * fit.scale);
    if (!cached) return;
    tw = static_cast<float>(cached->w) / fit.scale;
  }
  float end = x + (w + tw) / 2;
  if (align == Align::Left) end = x + tw;
  if (align == Align::Right) end = x + w;
  // In view units, so that it is kept and repainted like any other shape.
  const float barWidth = std::max(2.0f / fit.scale, lineHeight / 14);
  const float x0 = end + barWidth / 2, x1 = x0 + barWidth;
  const float y0 = y + (h - lineHeight) / 2 + lineHeight * 0.12f, y1 = y0 + lineHeight * 0.76f;
  FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

void SdlCanvas::Begin() {
  ++frame_;
  // Sprite textures kept: a screenful of pixels (2 MB at 540 x 960), some four times what a busy
  // frame of flight draws, so the effects played in the last seconds are still at hand; at least
  // 1 MB for a small window.
  const auto screenful = static_cast<std::size_t>(std::max(0, display_.OutputWidth())) *
                         static_cast<std::size_t>(std::max(0, display_.OutputHeight())) * 4;
  sprites_.SetBudget(std::max<std::size_t>(screenful, 1u << 20));
  if (!keep_) {
    PaintClear();
    return;
  }
  calls_.clear();
  points_.clear();
  repaint_.Begin();
  screenClip_ = false;
}

void SdlCanvas::PaintClear() {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
}

void SdlCanvas::FillScreen(Color color) {
  if (!keep_) {
    PaintScreen(color);
    return;
  }
  const Display::ViewRect& fit = display_.View();
  Call call{Call::Kind::FillScreen};
  call.color = color;
  call.bounds = Around(fit.x, fit.y, fit.x + fit.width, fit.y + fit.height);
  LookHasher look;
  look.Add(color);
  Keep(call, look.Value());
}

void SdlCanvas::PaintScreen(Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
  const Display::ViewRect& fit = display_.View();
  const SDL_FRect area{fit.x, fit.y, fit.width, fit.height};
  // Opaque: for SDL's software renderer a plain fill, not a blend of every pixel.
  if (software_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(sdl_, &area);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool SdlCanvas::DrawSprite(const ShapeRenderer& shape, const SpritePlacement& placement) {
  const Display::ViewRect& fit = display_.View();
  const SpritePlacement scaled = placement.Scaled(fit.scale, {fit.x, fit.y});
  if (!keep_) return sprites_.Draw(shape, scaled);
  SDL_Rect box;
  if (!sprites_.Bounds(shape, scaled, shape.color, box)) return false;
  if (box.w <= 0 || box.h <= 0) return true;
  // The colour is taken now: a look shared by several widgets is tinted for each in turn.
  Call call{Call::Kind::Sprite};
  call.shape = &shape;
  call.placement = scaled;
  call.color = shape.color;
  call.bounds = {box.x, box.y, box.x + box.w, box.y + box.h};
  LookHasher look;
  look.Add(shape.LookHash());
  look.Add(shape.color);
  look.Add(scaled.origin);
  look.Add(scaled.unitsPerWorld);
  look.Add(scaled.scale);
  look.Add(scaled.turnDegrees);
  Keep(call, look.Value());
  return true;
}

void SdlCanvas::ClipToScreen(bool clip) {
  if (keep_) {
    Call call{Call::Kind::Clip};
    call.on = clip;
    calls_.push_back(call);
    screenClip_ = clip;
    return;
  }
  screenClip_ = clip;
  ApplyClip();
}

void SdlCanvas::Keep(const Call& call, std::uint64_t look) {
  LookHasher key;
  key.Add(static_cast<std::uint64_t>(call.kind) * 2 + (screenClip_ ? 1 : 0));
  key.Add(look);
  calls_.push_back(call);
  repaint_.Add(key.Value(), call.bounds);
}

bool SdlCanvas::ApplyClip() {
  SDL_Rect clip{0, 0, 0, 0};
  bool clipped = false;
  if (screenClip_) {
    const Display::ViewRect& fit = display_.View();
    clip = {static_cast<int>(std::floor(fit.x)), static_cast<int>(std::floor(fit.y)),
            static_cast<int>(std::ceil(fit.width)), static_cast<int>(std::ceil(fit.height))};
    clipped = true;
  }
  if (area_) {
    const SDL_Rect area{area_->x0, area_->y0, area_->x1 - area_->x0, area_->y1 - area_->y0};
    if (!clipped) clip = area;
    else if (!SDL_IntersectRect(&clip, &area, &clip)) clip = {0, 0, 0, 0};
    clipped = true;
  }
  // SDL takes an empty rectangle for no clip at all: nothing may be painted then.
  if (clipped && (clip.w <= 0 || clip.h <= 0)) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return false;
  }
  SDL_RenderSetClipRect(sdl_, clipped ? &clip : nullptr);
  return true;
}

void SdlCanvas::Replay(const RepaintAreas::Rect* area) {
  area_ = area;
  screenClip_ = false;
  ApplyClip();
  // An opaque backdrop over the whole output hides what is under it: of the black clear and the
  // backdrops the frame begins with, only the last is painted (each costs a fill of every pixel).
  std::size_t skip = 0;
  bool covered = false;
  {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    const Display::ViewRect& fit = display_.View();
    const bool wholeOutput = fit.x <= 0 && fit.y <= 0 && fit.x + fit.width >= static_cast<float>(w) &&
                             fit.y + fit.height >= static_cast<float>(h) && fit.width > 0 && fit.height > 0;
    for (std::size_t i = 0; wholeOutput && i < calls_.size(); ++i) {
      const Call::Kind kind = calls_[i].kind;
      if (kind != Call::Kind::FillScreen && kind != Call::Kind::FillGradient) break;
      skip = i;
      covered = true;
    }
  }
  if (!covered) {
    if (!area) {
      PaintClear();
    } else {
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
      const SDL_Rect r{area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0};
      SDL_RenderFillRect(sdl_, &r);
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }
  }
  bool visible = true;
  for (std::size_t i = skip; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    if (call.kind == Call::Kind::Clip) {
      screenClip_ = call.on;
      visible = ApplyClip();
      continue;
    }
    if (!visible || (area && !Overlap(call.bounds, *area))) continue;
    switch (call.kind) {
      case Call::Kind::FillScreen: PaintScreen(call.color); break;
      case Call::Kind::FillGradient: PaintGradient(call.color, call.bottom); break;
      case Call::Kind::Glow: PaintGlow(call.at, call.radius, call.color); break;
      case Call::Kind::Polygon:
        polygon_.assign(points_.begin() + call.first, points_.begin() + call.first + call.count);
        PaintPolygon(polygon_, call.color);
        break;
      case Call::Kind::Text: PaintText(*call.text, call.at, call.color); break;
      case Call::Kind::Sprite: sprites_.Draw(*call.shape, call.placement, call.color); break;
      case Call::Kind::Clip: break;
    }
  }
  area_ = nullptr;
  screenClip_ = false;
  ApplyClip();
}

void SdlCanvas::End() {
  if (keep_) {
    const Display::ViewRect& fit = display_.View();
    if (fit.x != fitX_ || fit.y != fitY_ || fit.scale != fitScale_) repaint_.Forget();
    fitX_ = fit.x;
    fitY_ = fit.y;
    fitScale_ = fit.scale;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    painted_ = true;
    if (repaint_.Finish({0, 0, w, h}, areas_)) {
      Replay(nullptr);
    } else {
      for (const RepaintAreas::Rect& area : areas_) Replay(&area);
      painted_ = !areas_.empty();
    }
  }
  sprites_.EndFrame();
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
