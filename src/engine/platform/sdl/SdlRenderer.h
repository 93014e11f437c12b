#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Display;
class World;

// Draws a frame of the world into an SDL renderer: the main camera's view of the shapes, then the
// widgets in hierarchy order, into the display's view rectangle (black bars around it where the
// window's aspect differs). Drawing changes no game state.
class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* sdl);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Fills the whole output; the display must have been told the output's size.
  void Draw(const World& world, const Display& display);

 private:
  void FillPolygon(const std::vector<Vector2>& screenPoints, Color color, const Display& display);
  void DrawText(const std::string& text, int size, Color color, float x, float y, float w, float h, int align,
                const Display& display);
  TTF_Font* Font(int size);

  SDL_Renderer* sdl_;
  std::map<int, TTF_Font*> fonts_;
  struct CachedText {
    SDL_Texture* texture;
    int w, h;
    unsigned lastUsed;
  };
  std::map<std::tuple<std::string, int, unsigned>, CachedText> texts_;
  unsigned frame_ = 0;
  bool fontMissing_ = false;
};

}  // namespace engine
