// A build step, not a program for players: draws the program's icon from the designers' data (the
// "app-icon" look, the default glider) into the icon theme's folders.
//   updraft-icons DATA_DIR OUT_DIR NAME
// writes OUT_DIR/hicolor/SIZExSIZE/apps/NAME.png for every size the desktop asks for and
// OUT_DIR/hicolor/scalable/apps/NAME.svg. Exit status 0, or 1 with one line on stderr.

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/AppIcon.h"
#include "engine/render/PngFile.h"
#include "engine/render/UiLooks.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSvgSide = 256;

int Fail(const std::string& line) {
  std::cerr << "updraft-icons: " << line << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("use: updraft-icons DATA_DIR OUT_DIR NAME");
  engine::Log::SetEchoToStderr(false);
  const std::filesystem::path out = std::filesystem::path(argv[2]) / "hicolor";
  const std::string name = argv[3];
  engine::DataLibrary library;
  try {
    library.LoadDirectory(argv[1]);
  } catch (const engine::DataError& e) {
    return Fail(e.what());
  }
  engine::UiLooks::Install(&library);
  for (const int side : kSizes) {
    const engine::RgbaImage icon = engine::AppIcon::Draw(side);
    if (icon.Empty()) return Fail("the data has no look called '" + std::string(engine::AppIcon::LookName) + "'");
    const std::filesystem::path folder = out / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (const auto written = engine::PngFile::Write(folder / (name + ".png"), icon); !written) return Fail(written.Error());
  }
  const std::filesystem::path scalable = out / "scalable" / "apps";
  std::error_code ec;
  std::filesystem::create_directories(scalable, ec);
  if (const auto written = engine::AppIcon::WriteSvg(scalable / (name + ".svg"), kSvgSide); !written)
    return Fail(written.Error());
  engine::UiLooks::Install(nullptr);
  return 0;
}
