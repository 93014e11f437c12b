/*
 * Fills in title, size and icon; the other fields keep the initialisers of WindowSettings.
 */
#include "engine/platform/WindowSettings.h"

#include "engine/render/AppIcon.h"

namespace engine {

WindowSettings DefaultWindowSettings() {
  WindowSettings s;
  s.title = "Updraft";
  s.width = 540;
  s.height = 960;
  s.icon = AppIcon::Draw(WindowSettings::IconSide);
  return s;
}

}  // namespace engine
