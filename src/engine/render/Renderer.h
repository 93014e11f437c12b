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

class Engine;

// Draws a frame of the current screen into an SDL renderer: the main camera's view of the world's
// shapes, then the widgets in hierarchy order. The reference screen is fitted into the window with
// bars where the aspect differs. Drawing changes no game state.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* sdl);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(Engine& engine, int windowWidth, int windowHeight);
  // Window pixels to screen units, for input.
  Vector2 WindowToScreen(Vector2 pixel, Vector2 screenSize, int windowWidth, int windowHeight) const;

 private:
  struct Fit {
    float scale, offsetX, offsetY;
  };
  Fit FitOf(Vector2 screenSize, int windowWidth, int windowHeight) const;
  void FillPolygon(const std::vector<Vector2>& screenPoints, Color color, const Fit& fit);
  void DrawText(const std::string& text, int size, Color color, float x, float y, float w, float h, int align,
                const Fit& fit);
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
