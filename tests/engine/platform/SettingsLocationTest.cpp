#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/settings/PlayerSettingsFile.h"
#include "support/TempDir.h"

namespace {

using engine::PlayerSettingsFile;
using testing_support::TempDir;

// One environment variable set (or unset) for the life of the object, then put back.
class EnvironmentChange {
 public:
  EnvironmentChange(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~EnvironmentChange() {
    if (was_) ::setenv(name_, was_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// The settings file moves from the data directory to the configuration directory once, and only
// where the game may write; whatever is already in the configuration directory wins.
TEST(SettingsLocation, TheFileMovesToTheConfigurationDirectoryOnce) {
  struct Case {
    const char* name;
    const char* inData;    // the old file's text, or nullptr for none
    const char* inConfig;  // the new file's text, or nullptr for none
    bool mayWrite;
    bool usesConfig;        // the file located is the configuration directory's
    const char* dataAfter;  // what is left in the data directory
    const char* configAfter;
  };
  const Case cases[] = {
      {"an old file only is moved", "old", nullptr, true, true, nullptr, "old"},
      {"with both the new one is used and the old left alone", "old", "new", true, true, "old", "new"},
      {"neither: the new place, made ready", nullptr, nullptr, true, true, nullptr, nullptr},
      {"a second game moves nothing and reads the old one", "old", nullptr, false, false, "old", nullptr},
      {"a second game reads the new one where there is one", "old", "new", false, true, "old", "new"},
  };
  engine::Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data, configHome;
    const EnvironmentChange xdg("XDG_CONFIG_HOME", configHome.Path().string());
    const std::filesystem::path config = configHome.Path() / "updraft";
    if (c.inData) TempDir::WriteText(data / "settings.json", c.inData);
    if (c.inConfig) {
      std::filesystem::create_directories(config);
      TempDir::WriteText(config / "settings.json", c.inConfig);
    }
    engine::Log::ClearErrorLines();

    const std::filesystem::path file = PlayerSettingsFile::Locate(data.Path(), c.mayWrite);
    EXPECT_EQ(file, (c.usesConfig ? config : data.Path()) / "settings.json");
    EXPECT_EQ(std::filesystem::exists(data / "settings.json"), c.dataAfter != nullptr);
    if (c.dataAfter) {
      EXPECT_EQ(TempDir::ReadText(data / "settings.json"), c.dataAfter);
    }
    EXPECT_EQ(std::filesystem::exists(config / "settings.json"), c.configAfter != nullptr);
    if (c.configAfter) {
      EXPECT_EQ(TempDir::ReadText(config / "settings.json"), c.configAfter);
    }
    if (c.mayWrite) {
      EXPECT_TRUE(std::filesystem::is_directory(config)) << "a save at exit needs the directory";
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
  }
  engine::Log::SetEchoToStderr(true);
}

// Without XDG_CONFIG_HOME (or with a relative one, which the desktop's conventions rule out) the
// directory is ~/.config/updraft; without HOME either, the data directory keeps the file and one
// line says why.
TEST(SettingsLocation, TheConfigurationDirectoryFollowsTheEnvironment) {
  TempDir data, home;
  const EnvironmentChange homeVar("HOME", home.Path().string());
  for (const std::optional<std::string>& xdg : {std::optional<std::string>{}, std::optional<std::string>{"relative/dir"}}) {
    const EnvironmentChange xdgVar("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(PlayerSettingsFile::Locate(data.Path(), true), home.Path() / ".config" / "updraft" / "settings.json");
  }

  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearErrorLines();
  const EnvironmentChange noHome("HOME", std::nullopt);
  const EnvironmentChange noXdg("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(PlayerSettingsFile::Locate(data.Path(), true), data.Path() / "settings.json");
  EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
  engine::Log::SetEchoToStderr(true);
}

// A configuration directory that cannot be made (a file in its way) leaves the settings where they
// were, still readable, with one line.
TEST(SettingsLocation, AConfigurationDirectoryThatCannotBeMadeKeepsTheOldFile) {
  TempDir data, configHome;
  const EnvironmentChange xdg("XDG_CONFIG_HOME", configHome.Path().string());
  TempDir::WriteText(configHome / "updraft", "a file, not a directory");
  TempDir::WriteText(data / "settings.json", "old");
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearErrorLines();
  EXPECT_EQ(PlayerSettingsFile::Locate(data.Path(), true), data.Path() / "settings.json");
  EXPECT_EQ(TempDir::ReadText(data / "settings.json"), "old");
  EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
