#include "engine/platform/web/WebPlatform.h"

#include "engine/audio/AudioOutput.h"
#include "engine/platform/web/PageGlue.h"
#include "engine/platform/web/WebEvents.h"

namespace engine {

bool WebPlatform::Start(std::string& error) {
  // The game comes here once its data is loaded and its engine made.
  PageGlue::Mark("platform");
  if (!inner_.Start(error)) return false;
  PageGlue::CatchBackButton();
  return true;
}

std::unique_ptr<Window> WebPlatform::OpenWindow(const WindowSettings& settings, std::string& error) {
  // The page's icons are files of the site (its manifest and index.html name them): a picture
  // drawn for the window would go nowhere, and drawing it took a tenth of the start.
  WindowSettings page = settings;
  page.programIcon = false;
  std::unique_ptr<Window> window = inner_.OpenWindow(page, error);
  PageGlue::Mark("window");
  return window;
}

std::unique_ptr<EventSource> WebPlatform::OpenEvents() {
  return std::make_unique<WebEvents>(inner_.OpenEvents());
}

std::unique_ptr<AudioOutput> WebPlatform::OpenAudio(const std::filesystem::path& recipeFile) {
  return inner_.OpenAudio(recipeFile);
}

}  // namespace engine
