#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sdl/SdlGlowTextures.h"
#include "engine/platform/sdl/SdlSpriteTextures.h"
#include "engine/render/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Display;

// A canvas over an SDL renderer: screen units land in the display's view rectangle, with black bars
// around it where the window's aspect differs; texts through SDL2_ttf (the machine's sans-serif face), each rendering kept
// while it is drawn (in any colour) and let go two seconds after it last was.
class SdlCanvas : public Canvas {
 public:
  // The display must outlive the canvas and be told the renderer's output size.
  SdlCanvas(SDL_Renderer* sdl, const Display& display);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void Begin() override;
  void FillScreen(Color color) override;
  // With SDL's software renderer opaque bands a row of pixels high or more, one per colour the rows
  // round to; otherwise two triangles whose corner colours the GPU blends between.
  void FillGradient(Color top, Color bottom) override;
  // A fan of triangles; with SDL's software renderer one rectangle per row of pixels (a box on the
  // screen's axes one rectangle).
  void FillPolygon(const std::vector<Vector2>& points, Color color) override;
  // A fan of triangles, opaque at the centre and clear at the rim, drawn with additive blending;
  // with SDL's software renderer a dot texture of its size (SdlGlowTextures).
  void DrawGlow(Vector2 centre, float radius, Color color) override;
  void DrawText(const std::string& text, int size, Color color, float x, float y, float width, float height,
                Align align) override;
  void DrawCaret(const std::string& text, int size, Color color, float x, float y, float width, float height,
                 Align align) override;
  // Sprites from textures rasterised once per look (SdlSpriteTextures).
  bool DrawSprite(const ShapeRenderer& shape, const SpritePlacement& placement) override;
  void ClipToScreen(bool clip) override;
  void End() override;
  // Text renderings kept.
  std::size_t TextTextureCount() const { return texts_.size(); }

 private:
  TTF_Font* Font(int size);
  // The software renderer's polygon: `pts` in screen units, filled row by row.
  void FillRows(const std::vector<Vector2>& pts, SDL_Color c);
  SDL_Surface* RenderFitted(const std::string& text, int pixelSize, std::uint32_t wrapWidth, float boxHeight);
  struct CachedText;
  // The white rendering of a text for a box of the reference screen, made once and kept; nullptr
  // when it cannot be made.
  CachedText* Rendered(const std::string& text, int size, float width, float height);

  SDL_Renderer* sdl_;
  const Display& display_;
  SdlSpriteTextures sprites_;
  SdlGlowTextures glows_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  struct CachedText {
    SDL_Texture* texture;
    int w, h;
    unsigned lastUsed;
  };
  // By text, pixel size and wrap width in pixels: a long text wraps differently in a narrower box.
  std::map<std::tuple<std::string, int, std::uint32_t>, CachedText> texts_;
  std::vector<SDL_Vertex> vertices_;  // kept between polygons
  std::vector<SDL_FRect> rows_;       // kept between polygons
  unsigned frame_ = 0;
  bool fontMissing_ = false;
  // SDL's software renderer: plain fills and bands instead of shaded triangles where they can be.
  bool software_ = false;
};

}  // namespace engine
