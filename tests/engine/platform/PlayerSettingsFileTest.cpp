/*
 * Checks that player settings survive a save and load, and that bad input never stops a load: it
 * gives usable settings and a description of the problem. Most tests write raw JSON into a
 * temporary directory, load it, and compare both the settings and the error log. A missing file is
 * normal and silent, an unreadable one gives all defaults, and a bad value costs only its own
 * field or pair. Each problem file logs exactly one line.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/settings/PlayerSettingsFile.h"
#include "support/TempDir.h"

namespace {

using engine::PlayerSettings;
using engine::PlayerSettingsFile;
using testing_support::TempDir;

class PlayerSettingsFileTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process. Clearing it lets the tests count lines from zero, and
  // the echo is off because the errors here are expected; TearDown turns it on again for other
  // tests.
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearErrorLines();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  std::filesystem::path File() const { return dir_ / std::string(PlayerSettingsFile::FileName); }
  PlayerSettingsFile::Loaded LoadText(const std::string& text) {
    TempDir::WriteText(File(), text);
    return PlayerSettingsFile::Load(File());
  }

  TempDir dir_;
};

TEST_F(PlayerSettingsFileTest, WhatIsSavedIsLoadedBack) {
  PlayerSettings s;
  s.windowWidth = 720;
  s.windowHeight = 1280;
  // Negative on purpose: a window can lie left of the main display.
  s.windowX = -40;
  s.windowY = 25;
  s.fullscreen = true;
  s.musicVolume = 0.25f;
  s.effectsVolume = 0.8f;
  s.mute = true;
  s.reducedMotion = true;
  s.renderer = PlayerSettings::RendererChoice::Software;
  ASSERT_TRUE(PlayerSettingsFile::Save(File(), s));
  const auto loaded = PlayerSettingsFile::Load(File());
  EXPECT_EQ(loaded.problem, "");
  EXPECT_EQ(loaded.settings, s);
  EXPECT_NE(TempDir::ReadText(File()).find("\"effectsVolume\": 0.8"), std::string::npos) << "readable numbers";
  // The directory starts out empty, so the settings file must be its only entry after the save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1) << "no temporary left over";

  EXPECT_EQ(PlayerSettingsFile::Parse(PlayerSettingsFile::Serialize(PlayerSettings{})).settings, PlayerSettings{})
      << "the defaults too: no size, no position";
  EXPECT_FLOAT_EQ(s.AudibleMusicVolume(), 0) << "mute silences both";
  EXPECT_FLOAT_EQ(s.AudibleEffectsVolume(), 0);
  // Mute leaves the stored volume alone, so 0.8 is back as soon as it is lifted.
  s.mute = false;
  EXPECT_FLOAT_EQ(s.AudibleEffectsVolume(), 0.8f);
  EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(PlayerSettingsFileTest, AMissingFileIsSilentAndGivesTheDefaults) {
  const auto loaded = PlayerSettingsFile::Load(File());
  EXPECT_EQ(loaded.settings, PlayerSettings{});
  EXPECT_EQ(loaded.problem, "");
  EXPECT_TRUE(engine::Log::ErrorLines().empty());

  // A higher version number and two unknown fields are no problem, and the known width is still
  // read.
  EXPECT_EQ(LoadText(R"({"version": 7, "window": {"width": 600, "height": 900, "frameless": true}, "theme": "dark"})")
                .settings.windowWidth,
            600)
      << "fields of a later build are ignored";
  EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(PlayerSettingsFileTest, ADamagedFileGivesTheDefaultsAndOneLogLine) {
  // Empty, cut off, not JSON, JSON of the wrong type, and binary data all take the same path. "[1,
  // 2]" and "null" parse without error, so the load also has to check that the top level is an
  // object.
  for (const char* text : {"", "{\"window\": {\"wid", "garbage", "[1, 2]", "null", "\x89PNG\r\n"}) {
    engine::Log::ClearErrorLines();
    const auto loaded = LoadText(text);
    EXPECT_EQ(loaded.settings, PlayerSettings{}) << text;
    EXPECT_NE(loaded.problem, "") << text;
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u) << text;
    EXPECT_NE(engine::Log::ErrorLines()[0].find("settings.json"), std::string::npos);
  }

  engine::Log::ClearErrorLines();
  std::filesystem::remove(File());
  // Something exists at the path but cannot be read as a file, so unlike a missing file it is
  // logged.
  std::filesystem::create_directory(File());
  EXPECT_EQ(PlayerSettingsFile::Load(File()).settings, PlayerSettings{}) << "a directory in its place";
  EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
}

TEST_F(PlayerSettingsFileTest, ABadValueFallsBackAloneAndIsNamedInTheOneLine) {
  // names is looked for inside the log line. Width and height, and likewise x and y, count as a
  // pair: with width 40 the good height 960 is dropped too, and a width alone is reported as a
  // problem with the height.
  struct Case {
    const char* text;
    const char* names;
    // keepsEffects is false only where "sound" itself is 3: there is no effects volume to keep,
    // while the window section beside it still counts.
    bool keepsEffects = true, fullscreen = false;
  } cases[] = {
      {R"({"sound": {"musicVolume": 1.5, "effectsVolume": 0.5}})", "sound.musicVolume"},
      {R"({"sound": {"musicVolume": -0.1, "effectsVolume": 0.5}})", "sound.musicVolume"},
      {R"({"sound": {"musicVolume": "loud", "effectsVolume": 0.5}})", "sound.musicVolume"},
      {R"({"sound": {"mute": 1, "effectsVolume": 0.5}})", "sound.mute"},
      {R"({"sound": 3, "window": {"fullscreen": true}})", "sound", false, true},
      {R"({"window": {"width": 40, "height": 960}, "sound": {"effectsVolume": 0.5}})", "window.width"},
      {R"({"window": {"width": 540.5, "height": 960}, "sound": {"effectsVolume": 0.5}})", "window.width"},
      {R"({"window": {"width": 540}, "sound": {"effectsVolume": 0.5}})", "window.height"},
      {R"({"window": {"x": 10}, "sound": {"effectsVolume": 0.5}})", "window.y"},
      {R"({"window": {"x": 1e12, "y": 0}, "sound": {"effectsVolume": 0.5}})", "window.x"},
      {R"({"window": [], "sound": {"effectsVolume": 0.5}})", "window"},
      {R"({"renderer": "vulkan", "reducedMotion": "yes", "sound": {"effectsVolume": 0.5}})", "reducedMotion, renderer"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, because the check below wants exactly one line per load.
    engine::Log::ClearErrorLines();
    const auto loaded = LoadText(c.text);
    // The good fields beside the bad one are kept.
    PlayerSettings expected;
    if (c.keepsEffects) expected.effectsVolume = 0.5f;
    expected.fullscreen = c.fullscreen;
    EXPECT_EQ(loaded.settings, expected) << c.text;
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u) << c.text;
    // For the row with two bad values both names must be in the same line, in the order
    // "reducedMotion, renderer", although the text has them the other way round.
    EXPECT_NE(engine::Log::ErrorLines()[0].find(c.names), std::string::npos) << engine::Log::ErrorLines()[0];
  }
}

TEST_F(PlayerSettingsFileTest, AFailedSaveIsReported) {
  // The parent directory does not exist, and Save returns false instead of creating it.
  EXPECT_FALSE(PlayerSettingsFile::Save(dir_ / "missing-dir" / "settings.json", PlayerSettings{}));
}

}  // namespace
