#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/sdl/SdlCanvas.h"
#include "engine/platform/sdl/SdlScreenshot.h"
#include "engine/platform/sdl/UnmanagedFullscreen.h"
#include "engine/render/Display.h"

namespace engine {

namespace {

// The asked size, made smaller in the same shape where the display's usable area is smaller.
void FitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // One factor for both sides keeps the shape, and the 1 in the list forbids enlarging: 1080 x
  // 1920 in a usable 1920 x 1040 takes min(1, 1.78, 0.54) and becomes about 585 x 1040.
  const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                static_cast<float>(usable.h) / static_cast<float>(height)});
  width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

// A remembered place is used only while some display still shows the window's title bar.
bool OnSomeDisplay(int x, int y) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    // The corner may hang 32 units off the left edge but must stay 32 clear of the right and
    // bottom ones: on a 1920 x 1080 display at 0, 0 that allows x from -32 to 1887 and y from 0 to
    // 1047.
    if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x - 32 && x < r.x + r.w - 32 && y >= r.y && y < r.y + r.h - 32)
      return true;
  }
  return false;
}

// Without a GPU render node Mesa's GL can only be a software one: not worth the probe, which
// alone costs about 100 ms and 70 MB.
bool MayHaveGpu() {
  if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string(soft) != "0") return false;
#if defined(__linux__)
  std::error_code ec;
  // With the error code given, a missing directory yields an empty loop instead of an exception,
  // and so counts as no GPU.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// Asks GL itself for its renderer name, which needs a current context; hence the call right after
// the renderer is created. Where no name can be had the answer is false, and the renderer is kept.
bool IsSoftwareGl(SDL_Renderer* sdl) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  const std::string gl(name);
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
         gl.find("Software Rasterizer") != std::string::npos;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
  Uint32 flags = 0;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDensity) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = settings.width, height = settings.height;
  FitToDisplay(width, height);
  const bool placed = settings.x && settings.y && OnSomeDisplay(*settings.x, *settings.y);
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), placed ? *settings.x : SDL_WINDOWPOS_CENTERED,
                                        placed ? *settings.y : SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window && !settings.icon.Empty()) {
    // SDL copies the pixels: the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(settings.icon.pixels.data()), settings.icon.width, settings.icon.height, 32,
        static_cast<int>(settings.icon.Pitch()), SDL_PIXELFORMAT_RGBA32);
    if (icon) SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* sdl = nullptr;
  if (window) {
    using Choice = WindowSettings::Renderer;
    const bool tryGpu = settings.renderer == Choice::Accelerated || (settings.renderer == Choice::Automatic && MayHaveGpu());
    if (tryGpu) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (sdl && settings.renderer == Choice::Automatic && IsSoftwareGl(sdl)) {
      SDL_DestroyRenderer(sdl);
      sdl = nullptr;
    }
    if (!sdl && settings.renderer != Choice::Accelerated) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
  }
  if (!sdl) {
    error = std::string("Cannot open a window: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    return nullptr;
  }
  auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, sdl, settings.vsync));
  // Where leaving fullscreen goes back to, also for a window opened fullscreen.
  Placement& windowed = opened->windowed_;
  windowed.width = width;
  windowed.height = height;
  if (placed) {
    windowed.x = *settings.x;
    windowed.y = *settings.y;
  } else if (SDL_Rect bounds; SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
    windowed.x = bounds.x + (bounds.w - width) / 2;
    windowed.y = bounds.y + (bounds.h - height) / 2;
  }
  return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync)
    : window_(window), sdl_(renderer), vsync_(vsync) {}

SdlWindow::~SdlWindow() {
  // The canvas draws through the renderer and the renderer belongs to the window, so they go in
  // that order.
  canvas_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::UpdateDisplay(Display& display) {
  int pixelW = 0, pixelH = 0, pointW = 0, pointH = 0;
  SDL_GetRendererOutputSize(sdl_, &pixelW, &pixelH);
  SDL_GetWindowSize(window_, &pointW, &pointH);
  // Pixels per window point: 1080 pixels across 540 points give 2. A width of zero falls back to 1
  // instead of dividing by it.
  const float density = pointW > 0 ? static_cast<float>(pixelW) / static_cast<float>(pointW) : 1.0f;
  display.SetOutput(pixelW, pixelH, density);
}

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::SetFullscreen(bool fullscreen) {
  const bool was = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullscreen == was) return;
  if (fullscreen) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  }
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The layout follows the size SDL reports from the window system's answer (UpdateDisplay, every
  // frame); where no window manager answers, the window takes that size itself.
  if (!UnmanagedFullscreen::Applies(window_)) return;
  SDL_Rect area{windowed_.x, windowed_.y, windowed_.width, windowed_.height};
  if (fullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &area) != 0) return;
  UnmanagedFullscreen::Place(window_, area);
}

void SdlWindow::Draw(const World& world, const Display& display) {
  if (!canvas_ || canvasDisplay_ != &display) {
    canvas_ = std::make_unique<SdlCanvas>(sdl_, display);
    // SDL's software renderer draws into the window's own surface, whose pixels stay between
    // frames: only what changed is painted again.
    canvas_->SetKeepsPicture(true);
    canvasDisplay_ = &display;
  }
  renderer_.Draw(world, *canvas_);
}

void SdlWindow::Invalidate() {
  shownValid_ = false;
  if (canvas_) canvas_->RepaintWhole();
}

bool SdlWindow::Present(const World& world, const Display& display) {
  // A kept picture finds for itself what changed: an unchanged frame paints nothing and is not
  // presented.
  if (canvas_ && canvas_->KeepsPicture() && canvasDisplay_ == &display) {
    Draw(world, display);
    if (shownValid_ && !canvas_->PaintedLastFrame()) return false;
    SDL_RenderPresent(sdl_);
    shownValid_ = true;
    shownPrinted_ = false;
    return true;
  }
  renderer_.Draw(world, fingerprint_);
  LookHasher print;
  print.Add(fingerprint_.Value());
  print.Add(static_cast<std::uint64_t>(display.OutputWidth()));
  print.Add(static_cast<std::uint64_t>(display.OutputHeight()));
  if (shownValid_ && shownPrinted_ && print.Value() == shown_) return false;
  Draw(world, display);
  SDL_RenderPresent(sdl_);
  shown_ = print.Value();
  shownValid_ = true;
  shownPrinted_ = true;
  return true;
}

Result<void> SdlWindow::Screenshot(const World& world, const Display& display, const std::filesystem::path& file) {
  // Read back before presenting: after a present the back buffer's content is undefined.
  Draw(world, display);
  return SdlScreenshot::Write(sdl_, file);
}

Window::Placement SdlWindow::CurrentPlacement() const {
  Placement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  // SDL's desktop fullscreen flag contains this bit, so the test holds for that mode as well.
  p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return p;
}

double SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  const int index = SDL_GetWindowDisplayIndex(window_);
  // 0 stands for an unknown rate, which is also what SDL reports for a mode without one.
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace engine
