#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/audio/SilentAudio.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

SdlPlatform::~SdlPlatform() {
  if (started_) SDL_Quit();
}

bool SdlPlatform::Start(std::string& error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("Cannot start the display: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  return true;
}

std::unique_ptr<Window> SdlPlatform::OpenWindow(const WindowSettings& settings, std::string& error) {
  return SdlWindow::Open(settings, error);
}

std::unique_ptr<EventSource> SdlPlatform::OpenEvents() { return std::make_unique<SdlEvents>(); }

std::unique_ptr<AudioOutput> SdlPlatform::OpenAudio(const std::filesystem::path& soundDirectory) {
  auto mixer = std::make_unique<MixerAudio>(soundDirectory);
  if (!mixer->IsOpen()) return std::make_unique<SilentAudio>();
  return mixer;
}

}  // namespace engine
