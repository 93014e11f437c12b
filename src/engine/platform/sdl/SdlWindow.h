#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/platform/WindowSettings.h"
#include "engine/render/PictureFingerprint.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlCanvas;

// A window and its SDL renderer.
class SdlWindow : public Window {
 public:
  // nullptr, with `error` set, when SDL cannot open one.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
  ~SdlWindow() override;

  void UpdateDisplay(Display& display) override;
  void Resize(int width, int height) override;
  void SetFullscreen(bool fullscreen) override;
  // A frame that would paint the picture already shown (PictureFingerprint) is not painted again:
  // a screen where nothing moves costs no drawing.
  bool Present(const World& world, const Display& display) override;
  // The picture is painted whole on the next frame.
  void Invalidate() override;
  Result<void> Screenshot(const World& world, const Display& display, const std::filesystem::path& file) override;
  Placement CurrentPlacement() const override;
  bool VsyncRequested() const override { return vsync_; }
  double RefreshRate() const override;

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync);
  void Draw(const World& world, const Display& display);

  SDL_Window* window_;
  SDL_Renderer* sdl_;
  std::unique_ptr<SdlCanvas> canvas_;
  const Display* canvasDisplay_ = nullptr;
  Renderer renderer_;
  // The window's place before it went fullscreen.
  Placement windowed_;
  PictureFingerprint fingerprint_;
  std::uint64_t shown_ = 0;
  bool shownValid_ = false;
  bool shownPrinted_ = false;  // shown_ is the fingerprint of the picture shown
  bool vsync_;
};

}  // namespace engine
