#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/render/Display.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
  Uint32 flags = 0;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDensity) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0) : nullptr;
  if (!sdl) {
    error = std::string("Cannot open a window: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, sdl));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), sdl_(renderer) {}

SdlWindow::~SdlWindow() {
  canvas_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::UpdateDisplay(Display& display) {
  int pixelW = 0, pixelH = 0, pointW = 0, pointH = 0;
  SDL_GetRendererOutputSize(sdl_, &pixelW, &pixelH);
  SDL_GetWindowSize(window_, &pointW, &pointH);
  const float density = pointW > 0 ? static_cast<float>(pixelW) / static_cast<float>(pointW) : 1.0f;
  display.SetOutput(pixelW, pixelH, density);
}

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Present(const World& world, const Display& display) {
  if (!canvas_ || canvasDisplay_ != &display) {
    canvas_ = std::make_unique<SdlCanvas>(sdl_, display);
    canvasDisplay_ = &display;
  }
  renderer_.Draw(world, *canvas_);
  SDL_RenderPresent(sdl_);
}

}  // namespace engine
