// The window build played by a script under SDL's dummy video driver (the software renderer, the
// same pixels as in an X11 window), checked the way a player would look at it: through its own
// screenshots, region by region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/render/PngFile.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"
#include "support/RunGame.h"

namespace {

using testing_support::RunWindowGame;

class WindowBuildEndToEndTest : public ::testing::Test {
 protected:
  std::filesystem::path Shot(const std::string& name) const { return work_.Path() / (name + ".png"); }
  engine::RgbaImage Load(const std::string& name) const {
    auto image = engine::PngFile::Read(Shot(name));
    EXPECT_TRUE(image) << image.Error();
    return image ? *image : engine::RgbaImage{};
  }
  // Pixels in the rectangle (fractions of the picture) brighter than `level` in every channel.
  static int Bright(const engine::RgbaImage& image, float x0, float y0, float x1, float y1, int level = 200) {
    int count = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
      for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
        const std::uint8_t* p = image.At(x, y);
        count += p[0] > level && p[1] > level && p[2] > level;
      }
    return count;
  }

  // The mean colour of the rectangle (fractions of the picture).
  static std::vector<double> Mean(const engine::RgbaImage& image, float x0, float y0, float x1, float y1) {
    std::vector<double> sum(3, 0);
    int count = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
      for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x, ++count)
        for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += image.At(x, y)[c];
    for (double& v : sum) v /= std::max(1, count);
    return sum;
  }
  // A player whose saved game stands at `level`.
  static void PlayerOnLevel(const std::filesystem::path& player, int level) {
    auto directory = engine::DataDirectory::Open(player);
    ASSERT_TRUE(directory) << directory.Error();
    ASSERT_TRUE(game::WriteSaveFile(*directory, game::LevelData{level, 0, 0}));
    engine::PreferenceStore prefs(player / "prefs.dat");
    prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);  // the marker that the level file is kept
  }
  // The game screen of a player on `level`, a few frames after the tap that starts it.
  engine::RgbaImage GameScreenAt(int level) {
    const testing_support::TempDir player;
    PlayerOnLevel(player.Path(), level);
    const std::string name = "level" + std::to_string(level);
    const auto run = RunWindowGame(work_.Path(), player.Path(),
                                   "wait 4\ntap TapToStart\nframes 30\nscreenshot " + Shot(name).string() + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.dump["LevelManager"]["currentLevel"], level) << run.errors;
    return Load(name);
  }

  testing_support::TempDir work_;
  testing_support::TempDir data_;
};

// Levels 10 and 11 lie in neighbouring bands of ten, so their backdrops differ: a deeper sky from
// band to band, most plainly towards the bottom of the view.
TEST_F(WindowBuildEndToEndTest, TheBackdropFollowsTheLevelsBand) {
  const engine::RgbaImage ten = GameScreenAt(10), eleven = GameScreenAt(11);
  ASSERT_FALSE(ten.Empty());
  ASSERT_FALSE(eleven.Empty());
  // A strip down the left edge, clear of the glider and the texts.
  const auto top10 = Mean(ten, 0, 0.2f, 0.08f, 0.3f), low10 = Mean(ten, 0, 0.85f, 0.08f, 0.95f);
  const auto low11 = Mean(eleven, 0, 0.85f, 0.08f, 0.95f);
  EXPECT_GT(low10[0] + low10[1] + low10[2], top10[0] + top10[1] + top10[2] + 30)
      << "a gradient: lighter towards the bottom";
  EXPECT_GT(low11[0], low10[0] + 8) << "level 11's band is redder at the bottom than level 10's";
}

TEST_F(WindowBuildEndToEndTest, AScriptPlaysTheWindowAndItsScreenshotsShowTheGame) {
  const std::string script = "wait 1\nscreenshot " + Shot("splash").string() +
                             "\nwait 3\n"
                             "tap TapToStart\n"
                             "frames 2\nscreenshot " + Shot("start").string() + "\n";
  const auto run = RunWindowGame(work_.Path(), data_.Path(), script);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["screen"], "Game");

  const engine::RgbaImage splash = Load("splash");
  ASSERT_FALSE(splash.Empty());
  EXPECT_NEAR(static_cast<double>(splash.width) / splash.height, 9.0 / 16, 0.01) << "a portrait window";
  EXPECT_GT(Bright(splash, 0.1f, 0.35f, 0.9f, 0.5f), 500) << "the title's text is drawn";
  EXPECT_EQ(Bright(splash, 0, 0.7f, 1, 1), 0) << "the backdrop below it is dark";

  // The craft is where the dump says, seen by a camera 10 units high (its default size).
  const engine::RgbaImage start = Load("start");
  ASSERT_FALSE(start.Empty());
  const auto& ship = run.dump["Ship"]["position"];
  const auto& eye = run.dump["CameraFollow"]["position"];
  const float unit = static_cast<float>(start.height) / 10;
  const float cx = start.width / 2.0f + (ship[0].get<float>() - eye[0].get<float>()) * unit;
  const float cy = start.height / 2.0f - (ship[1].get<float>() - eye[1].get<float>()) * unit;
  const float r = 0.3f * unit;
  EXPECT_GT(Bright(start, (cx - r) / start.width, (cy - r) / start.height, (cx + r) / start.width,
                   (cy + r) / start.height),
            50)
      << "the glider's light body around (" << cx << ", " << cy << ")";

  EXPECT_TRUE(std::filesystem::exists(work_.Path() / "config" / "updraft" / "settings.json")) << "the window's place is kept";
  EXPECT_FALSE(std::filesystem::exists(data_.Path() / "settings.json")) << "settings are not kept among the saves";
}

TEST_F(WindowBuildEndToEndTest, WithoutADisplayTheWindowBuildSaysSoInOneLine) {
  const auto run = RunWindowGame(work_.Path(), data_.Path(), "frames 2\n", {},
                                 {{"SDL_VIDEODRIVER", std::nullopt}, {"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("No display"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("xvfb-run"), std::string::npos) << run.errors;
}

// A machine where fontconfig knows no face at all: the window build cannot draw a text, says so in
// one line and exits with status 1 before it opens a window.
TEST_F(WindowBuildEndToEndTest, WithoutAFontTheWindowBuildSaysSoInOneLine) {
  const std::filesystem::path config = work_.Path() / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (work_.Path() / "fc-cache").string()
                        << "</cachedir></fontconfig>\n";
  const auto run = RunWindowGame(work_.Path(), data_.Path(), "frames 2\n", {}, {{"FONTCONFIG_FILE", config.string()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("No font"), std::string::npos) << run.errors;
  EXPECT_EQ(run.dump, nullptr) << "nothing ran";
}

TEST_F(WindowBuildEndToEndTest, ADamagedSettingsFileCostsOneLogLineAndNothingElse) {
  std::ofstream(data_.Path() / "settings.json") << "{\"window\": {\"width\": ";
  const auto run = RunWindowGame(work_.Path(), data_.Path(), "frames 3\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::size_t lines = 0;
  for (std::size_t at = run.errors.find("Settings file"); at != std::string::npos; at = run.errors.find("Settings file", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << run.errors;
  // A file left in the data directory by an earlier version moves to the configuration directory,
  // where the window's place is then kept.
  EXPECT_FALSE(std::filesystem::exists(data_.Path() / "settings.json"));
  EXPECT_NE(testing_support::ReadFile(work_.Path() / "config" / "updraft" / "settings.json").find("\"window\""),
            std::string::npos);
}

// A glider's picture is its own shape on a rounded card, not a square of its colour: the corner of
// the picture's rectangle shows the card, its middle the glider, and the card's own corner is cut
// so that the backdrop shows there. (The default window is 540 x 960,
// or smaller on a smaller display; the first picture's card spans (30, 146) to
// (180, 306) of the reference screen.)
TEST_F(WindowBuildEndToEndTest, TheGliderScreenDrawsEachGlidersShapeOnARoundedCard) {
  const testing_support::TempDir player;
  const auto run = RunWindowGame(work_.Path(), player.Path(),
                                 "frames 2\ntap SkinsButton\nframes 3\nscreenshot " + Shot("gliders").string() + "\n",
                                 {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const engine::RgbaImage shot = Load("gliders");
  ASSERT_GT(shot.width, 0);
  ASSERT_EQ(shot.width * 16, shot.height * 9) << "no bars";
  const float scale = static_cast<float>(shot.width) / 720;
  const auto at = [&](float x, float y) { return shot.At(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
  const auto difference = [](const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  const std::uint8_t* card = at(105, 152);
  EXPECT_LT(difference(at(57, 160), card), 24) << "the shape does not fill the picture's rectangle";
  EXPECT_GT(difference(at(105, 213), card), 120) << "the glider itself shows in the middle";
  EXPECT_GT(difference(at(31, 147), card), 30) << "the card's corner is rounded off";
}

}  // namespace
