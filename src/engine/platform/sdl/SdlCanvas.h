#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sdl/RepaintAreas.h"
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
  // Bytes of the sprite textures kept.
  std::size_t SpriteTextureBytes() const { return sprites_.TextureBytes(); }

  // For a target whose pixels stay from one frame to the next (SDL's software renderer drawing into
  // a window's own surface): a frame's calls are kept until End, then only the areas where they
  // differ from the last frame's are painted again (RepaintAreas), every call that reaches such an
  // area clipped to it. Off by default, and for any other renderer.
  void SetKeepsPicture(bool keep);
  // The target's pixels were lost or changed behind the canvas: the next frame is painted whole.
  void RepaintWhole() { repaint_.Forget(); }
  bool KeepsPicture() const { return keep_; }
  // Whether the last frame, kept, changed any pixel (false: it is the frame before's picture).
  bool PaintedLastFrame() const { return painted_; }

 private:
  struct CachedText {
    SDL_Texture* texture;
    int w, h;
    unsigned lastUsed;
  };
  // One kept call: its kind and arguments, in output pixels where they are positions.
  struct Call {
    enum class Kind : unsigned char { FillScreen, FillGradient, Glow, Polygon, Text, Sprite, Clip };
    explicit Call(Kind k) : kind(k) {}
    Kind kind;
    bool on = false;  // Clip: on or off
    Color color, bottom;
    Vector2 at;
    float radius = 0;
    std::uint32_t first = 0, count = 0;  // Polygon: its points in points_
    const CachedText* text = nullptr;    // Text, drawn at `at`
    const ShapeRenderer* shape = nullptr;  // Sprite
    SpritePlacement placement;
    RepaintAreas::Rect bounds;
  };

  TTF_Font* Font(int size);
  // The calls, painted at once or kept.
  void PaintClear();
  void PaintScreen(Color color);
  void PaintGradient(Color top, Color bottom);
  void PaintPolygon(const std::vector<Vector2>& points, Color color);
  void PaintGlow(Vector2 centre, float radius, Color color);
  void PaintText(const CachedText& text, Vector2 at, Color color);
  // The clip rectangle of the screen clip and the area being repainted; false when nothing is left.
  bool ApplyClip();
  void Keep(const Call& call, std::uint64_t look);
  // Paints the kept calls within `area` (everything when null).
  void Replay(const RepaintAreas::Rect* area);
  const CachedText* Text(const std::string& text, int pixelSize, std::uint32_t wrapWidth, float boxHeight);
  // The software renderer's polygon: `pts` in screen units, filled row by row.
  void FillRows(const std::vector<Vector2>& pts, SDL_Color c);
  SDL_Surface* RenderFitted(const std::string& text, int pixelSize, std::uint32_t wrapWidth, float boxHeight);

  SDL_Renderer* sdl_;
  const Display& display_;
  SdlSpriteTextures sprites_;
  SdlGlowTextures glows_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  // By text, pixel size and wrap width in pixels: a long text wraps differently in a narrower box.
  std::map<std::tuple<std::string, int, std::uint32_t>, CachedText> texts_;
  std::vector<SDL_Vertex> vertices_;  // kept between polygons
  std::vector<SDL_FRect> rows_;       // kept between polygons
  unsigned frame_ = 0;
  bool keep_ = false;
  bool painted_ = true;
  std::vector<Call> calls_;               // kept since Begin
  std::vector<Vector2> points_;           // the kept polygons' points
  std::vector<Vector2> polygon_;          // one kept polygon, as it is painted again
  std::vector<RepaintAreas::Rect> areas_;
  RepaintAreas repaint_;
  bool screenClip_ = false;               // the screen clip is on
  const RepaintAreas::Rect* area_ = nullptr;  // the area being painted again
  float fitX_ = 0, fitY_ = 0, fitScale_ = 0;  // the view the kept picture was painted in
  bool fontMissing_ = false;
  // SDL's software renderer: plain fills and bands instead of shaded triangles where they can be.
  bool software_ = false;
};

}  // namespace engine
