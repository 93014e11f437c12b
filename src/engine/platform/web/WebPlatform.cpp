#include "engine/platform/web/WebPlatform.h"

#include "engine/audio/AudioOutput.h"
#include "engine/platform/web/PageGlue.h"
#include "engine/platform/web/WebEvents.h"

namespace engine {

bool WebPlatform::Start(std::string& error) {
  if (!inner_.Start(error)) return false;
  PageGlue::CatchBackButton();
  return true;
}

std::unique_ptr<Window> WebPlatform::OpenWindow(const WindowSettings& settings, std::string& error) {
  return inner_.OpenWindow(settings, error);
}

std::unique_ptr<EventSource> WebPlatform::OpenEvents() {
  return std::make_unique<WebEvents>(inner_.OpenEvents());
}

std::unique_ptr<AudioOutput> WebPlatform::OpenAudio(const std::filesystem::path& recipeFile) {
  return inner_.OpenAudio(recipeFile);
}

}  // namespace engine
