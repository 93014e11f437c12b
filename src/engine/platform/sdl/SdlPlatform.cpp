#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/SilentAudio.h"
#include "engine/links/Links.h"
#include "engine/platform/DisplayAvailability.h"
#include "engine/storage/ConfigDirectory.h"
#include "engine/platform/sdl/GamepadMappings.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/sdl/SystemFont.h"

namespace engine {

SdlPlatform::~SdlPlatform() {
  if (!started_) return;
  Links::SetOpener(nullptr);
  if (soundLeftOpen_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return;
  }
  SDL_Quit();
}

bool SdlPlatform::Start(std::string& error) {
  // Without a display SDL would not fail but run windowless on its offscreen driver at full speed;
  // the window build says so instead, unless a driver was chosen on purpose.
  const DisplayAvailability::Environment env = DisplayAvailability::FromProcess();
  if (auto line = DisplayAvailability::BeforeStart(env)) {
    error = *line;
    return false;
  }
#if defined(__GLIBC__)
  // Sprite textures of SDL's software renderer come and go all the time (turn steps, sizes), as do
  // the renderer's scratch surfaces for scaled copies, tens to hundreds of kilobytes each. glibc
  // raises its mmap threshold past each such block freed, so later ones land in the heap, which
  // then only grows: 107 MB after a minute of play instead of 39. A fixed threshold keeps big
  // blocks in maps of their own, handed back when freed; at 64 KB rather than 128 KB the heap
  // holds none of the mid-sized ones either, and a minute of play peaks 1 MB lower for some 20 us
  // more per frame.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (const std::string drivers = DisplayAvailability::DriverHint(env); !drivers.empty())
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
  started_ = started;
  const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
  if (auto line = DisplayAvailability::AfterStart(env, started, driver ? driver : "", SDL_GetError())) {
    error = *line;
    return false;
  }
  if (const Result<std::filesystem::path> config = ConfigDirectory::DefaultPath())
    GamepadMappings::Add(*config / "gamecontrollerdb.txt");
  // Every screen has text: without a face to draw it in, the game says so rather than run mute.
  if (const SystemFont::Found& font = SystemFont::Sans(); font.file.empty()) {
    error = font.problem;
    return false;
  }
  Links::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  // Typed characters reach the input fields as text, whatever the keyboard layout.
  SDL_StartTextInput();
  return true;
}

std::unique_ptr<Window> SdlPlatform::OpenWindow(const WindowSettings& settings, std::string& error) {
  return SdlWindow::Open(settings, error);
}

std::unique_ptr<EventSource> SdlPlatform::OpenEvents() { return std::make_unique<SdlEvents>(); }

std::unique_ptr<AudioOutput> SdlPlatform::OpenAudio(const std::filesystem::path& recipeFile) {
  auto mixer = std::make_unique<MixerAudio>(
      recipeFile, leaveSound_ ? MixerAudio::DeviceAtEnd::LeaveOpen : MixerAudio::DeviceAtEnd::Close);
  if (!mixer->IsOpen()) return std::make_unique<SilentAudio>();
  soundLeftOpen_ = soundLeftOpen_ || leaveSound_;
  return mixer;
}

}  // namespace engine
