#include "engine/platform/WindowSettings.h"

namespace engine {

WindowSettings DefaultWindowSettings() {
  WindowSettings s;
  s.title = "Updraft";
  s.width = 540;
  s.height = 960;
  s.programIcon = true;
  return s;
}

}  // namespace engine
