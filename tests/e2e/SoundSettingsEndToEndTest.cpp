#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

const std::string kOpenSoundPage =
    "wait 1\ntap SettingsButton\nframes 2\ntap NextPageButton\nframes 2\ntap SoundButton\nframes 2\n";

// A player's headless runs, with their own configuration directory (never the real ~/.config).
class SoundSettingsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", (work_.Path() / "config").c_str(), 1); }

  std::filesystem::path SettingsFile() const { return work_.Path() / "config" / "updraft" / "settings.json"; }
  void WriteSettings(const std::string& text) const {
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << text;
  }
  nlohmann::json Play(const std::string& script, std::vector<std::string> flags = {"--screen", "Game"}) {
    const testing_support::GameRun run = RunGame(work_.Path(), data_.Path(), script, std::move(flags));
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.dump;
  }

  TempDir work_, data_;
};

void ExpectSound(const nlohmann::json& dump, float music, float effects, bool mute) {
  ASSERT_TRUE(dump.contains("sound")) << dump.dump();
  const nlohmann::json& s = dump["sound"];
  EXPECT_FLOAT_EQ(s["musicVolume"].get<float>(), music);
  EXPECT_FLOAT_EQ(s["effectsVolume"].get<float>(), effects);
  EXPECT_EQ(s["mute"], mute);
  // The mixer hears the volumes, or nothing while muted.
  EXPECT_FLOAT_EQ(s["mixer"]["musicVolume"].get<float>(), mute ? 0 : music);
  EXPECT_FLOAT_EQ(s["mixer"]["effectsVolume"].get<float>(), mute ? 0 : effects);
}

std::string Widget(const nlohmann::json& dump, const std::string& name, const char* field) {
  const nlohmann::json& w = dump["widgets"][name];
  return w.contains(field) ? w[field].dump() : "";
}

// The Sound page's steps and mute are heard at once, shown on the page, written to the settings
// file, and are there at the next start.
TEST_F(SoundSettingsEndToEnd, ThePagesChoicesApplyAtOnceAndAtTheNextStart) {
  const nlohmann::json first = Play(kOpenSoundPage +
                                    "tap MusicDownButton\nframes 2\ntap MusicDownButton\nframes 2\ntap MusicDownButton\nframes 2\n"
                                    "tap EffectsDownButton\nframes 2\ntap EffectsUpButton\nframes 2\ntap EffectsDownButton\nframes 2\n"
                                    "tap MuteButton\nframes 2\n");
  EXPECT_EQ(Widget(first, "HudCanvas/SoundPanel", "visible"), "true");
  ExpectSound(first, 0.7f, 0.9f, true);
  EXPECT_EQ(Widget(first, "HudCanvas/SoundPanel/MusicValue", "text"), "\"70%\"");
  EXPECT_EQ(Widget(first, "HudCanvas/SoundPanel/EffectsValue", "text"), "\"90%\"");
  EXPECT_EQ(Widget(first, "HudCanvas/SoundPanel/MuteButton/MuteLabel", "text"), "\"Unmute\"");

  const nlohmann::json file = nlohmann::json::parse(ReadFile(SettingsFile()), nullptr, false);
  ASSERT_TRUE(file.is_object()) << ReadFile(SettingsFile());
  EXPECT_FLOAT_EQ(file["sound"]["musicVolume"].get<float>(), 0.7f);
  EXPECT_FLOAT_EQ(file["sound"]["effectsVolume"].get<float>(), 0.9f);
  EXPECT_EQ(file["sound"]["mute"], true);

  const nlohmann::json next = Play(kOpenSoundPage);
  ExpectSound(next, 0.7f, 0.9f, true);
  EXPECT_EQ(Widget(next, "HudCanvas/SoundPanel/MusicValue", "text"), "\"70%\"");
  EXPECT_EQ(Widget(next, "HudCanvas/SoundPanel/MuteButton/MuteLabel", "text"), "\"Unmute\"");

  // The steps end at silence and at full, and unmuting brings the volumes back.
  std::string down = kOpenSoundPage, up = kOpenSoundPage;
  for (int i = 0; i < 12; ++i) down += "tap MusicDownButton\nframes 2\n", up += "tap EffectsUpButton\nframes 2\n";
  ExpectSound(Play(down + "tap MuteButton\nframes 2\n"), 0, 0.9f, false);
  ExpectSound(Play(up), 0, 1, false);
}

// M mutes and unmutes anywhere but in a text field, where it is a letter of the name; the page
// follows it.
TEST_F(SoundSettingsEndToEnd, TheMKeyMutesAndUnmutes) {
  const nlohmann::json muted = Play(kOpenSoundPage + "key m\nframes 2\n");
  ExpectSound(muted, 1, 1, true);
  EXPECT_EQ(Widget(muted, "HudCanvas/SoundPanel/MuteButton/MuteLabel", "text"), "\"Unmute\"");
  ExpectSound(Play("wait 1\n"), 1, 1, true);
  ExpectSound(Play("wait 1\nkey m\nframes 2\n"), 1, 1, false);
  ExpectSound(Play("wait 1\nkey m\nframes 2\nkey m\nframes 2\n"), 1, 1, false);
  // The network screen's name field is the one active field: M is typed into it.
  const nlohmann::json typed =
      Play("wait 1\nkey m\nframes 2\n", {"--network", "--server", "127.0.0.1:9"});
  ExpectSound(typed, 1, 1, false);
}

// A settings file from before the Sound page, or with a bad sound value, gives the defaults for
// what it lacks and keeps the rest.
TEST_F(SoundSettingsEndToEnd, OldOrBadSoundSettingsLoadWithDefaults) {
  struct Case {
    const char* text;
    float music, effects;
    bool mute;
  } cases[] = {
      {R"({"version": 1, "window": {"width": 540, "height": 960}})", 1, 1, false},
      {R"({"version": 1, "sound": {"musicVolume": 0.3}})", 0.3f, 1, false},
      {R"({"version": 1, "sound": {"musicVolume": "loud", "effectsVolume": 0.5, "mute": true}})", 1, 0.5f, true},
      {R"({"version": 1, "sound": {"musicVolume": 7, "effectsVolume": -1, "mute": "yes"}})", 1, 1, false},
      {R"({"version": 1, "sound": [0.5, 0.5]})", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteSettings(c.text);
    ExpectSound(Play("wait 0.5\n"), c.music, c.effects, c.mute);
  }
}

}  // namespace
