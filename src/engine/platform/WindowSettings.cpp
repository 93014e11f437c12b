#include "engine/platform/WindowSettings.h"

namespace engine {

WindowSettings DefaultWindowSettings() {
  WindowSettings s;
  s.title = "Updraft";
  s.width = 450;
  s.height = 800;
  return s;
}

}  // namespace engine
