#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/RgbaImage.h"
#include "engine/storage/Result.h"

namespace engine {

// The program's icon: the designers' look called "app-icon" (UiLooks; an alias of the default
// glider), upright on a rounded square of the menus' night sky. The window shows it in its title bar and the desktop
// in its menus; the build draws the installed PNGs and the SVG with it.
namespace AppIcon {

inline constexpr std::string_view LookName = "app-icon";

// The icon `side` pixels square from the installed library's looks; an empty image when there is
// no such look (or no library) or `side` is not from 1 to 4096.
RgbaImage Draw(int side);
// The same picture as an SVG document of `side` pixels (vector shapes, not a bitmap), written
// atomically; fails when there is no look or the file cannot be written.
Result<void> WriteSvg(const std::filesystem::path& file, int side);

}  // namespace AppIcon
}  // namespace engine
