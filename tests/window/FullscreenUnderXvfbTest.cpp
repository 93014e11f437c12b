// F11 in a real X server (Xvfb), with a window manager (Debian's openbox) and without one: the game
// plays its own script in real time while the test clicks its buttons where they show on the
// screen, as a player's mouse would, and compares its screenshots with the window's real size.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/PngFile.h"
#include "support/ChildProcess.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::TempDir;

bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return ready();
}

// An X server of the test's own, on a display number it picks itself, and what runs on it.
class XServer {
 public:
  explicit XServer(const std::filesystem::path& work)
      : work_(work),
        server_({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"},
                work / "xvfb.out", work / "xvfb.err") {
    if (const auto number = server_.WaitForLine("", 20s)) display_ = ":" + *number;
  }
  const std::string& Display() const { return display_; }

  // Runs `args` with this display, SDL's dummy sound and the given configuration directory (the
  // test's own environment otherwise, less a video driver chosen by an earlier test).
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args, const std::string& name) const {
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (work_ / "config").c_str(), 1);
    return std::make_unique<ChildProcess>(args, work_ / (name + ".out"), work_ / (name + ".err"));
  }
  // Runs a short X tool to its end and returns what it printed.
  std::string Tool(const std::vector<std::string>& args) const {
    auto tool = Start(args, "tool");
    tool->Wait(20s);
    return tool->Out();
  }
  bool WindowManagerRuns() const {
    return Tool({"/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
  }

  // The game's window on the screen, in X's own numbers (the root window's pixels).
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<Geometry> GameWindow() const {
    std::istringstream ids(Tool({"/usr/bin/xdotool", "search", "--name", "^Updraft$"}));
    std::string id;
    if (!(ids >> id)) return std::nullopt;
    std::istringstream shell(Tool({"/usr/bin/xdotool", "getwindowgeometry", "--shell", id}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(shell, line);)
      if (const auto eq = line.find('='); eq != std::string::npos)
        values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    if (!values.contains("WIDTH") || values["WIDTH"] <= 0) return std::nullopt;
    return Geometry{values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
  }
  // A click of the left button at a point of the root window.
  void Click(int x, int y) const {
    Tool({"/usr/bin/xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Tool({"/usr/bin/xdotool", "click", "1"});
  }

 private:
  std::filesystem::path work_;
  ChildProcess server_;
  std::string display_;
};

struct Case {
  const char* name;
  const char* windowManager;  // nullptr: a bare X server
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FullscreenUnderXvfbTest : public ::testing::TestWithParam<Case> {};

// Where a point of the 720 x 1280 view shows on the screen: the 9:16 view letterboxed into the
// window as the window really is.
struct OnScreen {
  int x, y;
};
OnScreen ViewPoint(const XServer::Geometry& window, float viewX, float viewY) {
  const float scale = std::min(window.width / 720.0f, window.height / 1280.0f);
  const float left = (window.width - 720 * scale) / 2, top = (window.height - 1280 * scale) / 2;
  return {window.x + static_cast<int>(left + viewX * scale), window.y + static_cast<int>(top + viewY * scale)};
}

// The mean colour of a rectangle given in view points, in a picture of the whole window.
std::vector<double> ViewColour(const engine::RgbaImage& image, float x0, float y0, float x1, float y1) {
  const float scale = std::min(image.width / 720.0f, image.height / 1280.0f);
  const float left = (image.width - 720 * scale) / 2, top = (image.height - 1280 * scale) / 2;
  std::vector<double> sum(3, 0);
  int count = 0;
  for (int y = static_cast<int>(top + y0 * scale); y < static_cast<int>(top + y1 * scale); ++y)
    for (int x = static_cast<int>(left + x0 * scale); x < static_cast<int>(left + x1 * scale); ++x, ++count)
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += image.At(x, y)[c];
  for (double& v : sum) v /= std::max(1, count);
  return sum;
}

// Fullscreen on: the Menu button (bottom left of the view) is clicked where it shows and opens the
// menu; fullscreen off: the menu's close button (top right) is clicked and closes it. Each time the
// game's picture has the window's real size and holds the whole view, both bottom buttons included.
TEST_P(FullscreenUnderXvfbTest, ClicksAndPicturesFollowTheWindowAfterF11OnAndOff) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/Xvfb")) << "xvfb is missing: scripts/install-deps.sh installs it";
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/xdotool")) << "xdotool is missing: scripts/install-deps.sh installs it";
  const TempDir work, player;
  XServer x(work.Path());
  ASSERT_FALSE(x.Display().empty()) << testing_support::ReadFile(work.Path() / "xvfb.err");
  std::unique_ptr<ChildProcess> manager;
  if (GetParam().windowManager) {
    ASSERT_TRUE(std::filesystem::exists(GetParam().windowManager))
        << GetParam().windowManager << " is missing: scripts/install-deps.sh installs it";
    manager = x.Start({GetParam().windowManager}, "wm");
    ASSERT_TRUE(WaitFor([&] { return x.WindowManagerRuns(); }, 20s)) << manager->Err();
  } else {
    ASSERT_FALSE(x.WindowManagerRuns());
  }

  const std::filesystem::path on = work.Path() / "on.png", off = work.Path() / "off.png";
  const std::filesystem::path onDump = work.Path() / "on.json", offDump = work.Path() / "off.json";
  std::ofstream(work.Path() / "script.txt")
      << "wait 2.5\nkey f11\nwait 1.5\nscreenshot " << on.string() << "\nwait 6\ndump " << onDump.string()
      << "\nkey f11\nwait 1.5\nscreenshot " << off.string() << "\nwait 6\n";
  auto game =
      x.Start({UPDRAFT_BINARY, "--renderer", "software", "--data", UPDRAFT_DATA_DIR, "--data-dir",
               player.Path().string(), "--script", (work.Path() / "script.txt").string(), "--dump", offDump.string()},
              "game");

  struct Step {
    const std::filesystem::path& picture;
    const std::filesystem::path& dump;
    const char* pressed;
    float viewX, viewY;  // the centre of the button pressed, in view points
    bool fullscreen;
    bool menuOpen;  // after the press
  };
  const Step steps[] = {{on, onDump, "Menu", 124, 1210, true, true},
                        {off, offDump, "the menu's close button", 632, 222, false, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.fullscreen ? "fullscreen, " : "windowed, ") + "pressing " + s.pressed);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(s.picture); }, 40s)) << game->Err();
    std::this_thread::sleep_for(200ms);  // the picture written to its end
    const auto window = x.GameWindow();
    ASSERT_TRUE(window) << "no game window on " << x.Display();
    if (s.fullscreen) {
      EXPECT_EQ(window->width, 720) << "the window covers the screen";
      EXPECT_EQ(window->height, 1280);
    } else {
      EXPECT_EQ(window->width, 540) << "the window is back at its size";
      EXPECT_EQ(window->height, 960);
    }
    const auto picture = engine::PngFile::Read(s.picture);
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_EQ(picture->width, window->width) << "the game lays out for the window it has";
    EXPECT_EQ(picture->height, window->height);
    struct Button {
      const char* name;
      float x0, y0, x1, y1;
      std::vector<double> colour;
    };
    // Beside each label, the button's own colour; under the open menu, seen through its veil
    // (#030612 at 0xb0 of 255).
    const double veil[] = {3, 6, 18}, through = s.fullscreen ? 1 : 1 - 0xb0 / 255.0;
    for (const Button& b : {Button{"Menu", 30, 1170, 60, 1200, {0x4b, 0x4a, 0xa8}},
                            Button{"Gliders", 660, 1170, 690, 1200, {0x3a, 0x7b, 0xd5}}}) {
      const auto m = ViewColour(*picture, b.x0, b.y0, b.x1, b.y1);
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(m[c], b.colour[c] * through + veil[c] * (1 - through), 12) << b.name << " is in the picture";
      }
    }
    const OnScreen at = ViewPoint(*window, s.viewX, s.viewY);
    x.Click(at.x, at.y);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(s.dump); }, 40s)) << game->Err();
    if (&s.dump == &offDump) {
      ASSERT_EQ(game->Wait(40s), 0) << game->Err();
    }
    std::this_thread::sleep_for(200ms);
    const nlohmann::json d = nlohmann::json::parse(testing_support::ReadFile(s.dump), nullptr, false);
    ASSERT_TRUE(d.is_object()) << game->Err();
    EXPECT_EQ(d["widgets"]["HudCanvas/SettingsPanel"]["visible"], s.menuOpen) << "the click pressed " << s.pressed;
    EXPECT_EQ(d["screen"], "Game");
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FullscreenUnderXvfbTest,
                         ::testing::Values(Case{"WithoutAWindowManager", nullptr},
                                           Case{"UnderOpenbox", "/usr/bin/openbox"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
