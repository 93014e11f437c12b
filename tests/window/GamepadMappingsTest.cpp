/*
 * Checks how GamepadMappings::Add brings pad mappings from a file and from the
 * SDL_GAMECONTROLLERCONFIG variable into SDL's list. Each test prepares a path in a temporary
 * directory, calls Add, and judges its count, the name SDL then gives the made-up pad, and the
 * lines left in Log. The variable and the log are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/sdl/GamepadMappings.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// A pad no SDL knows of, by a made-up GUID.
constexpr const char* kGuid = "03000000aa5500001111000000000000";

// The name is the second comma-separated field, which KnownName cuts out again, so it must hold no
// comma itself.
std::string Mapping(const std::string& name) {
  return std::string(kGuid) + "," + name + ",a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,";
}

// Copies SDL's string before freeing it; gives an empty name when SDL has no mapping for the GUID.
std::string KnownName() {
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
  std::string text = mapping ? mapping : "";
  SDL_free(mapping);
  const std::size_t start = text.find(',') + 1;
  return mapping ? text.substr(start, text.find(',', start) - start) : "";
}

class GamepadMappingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptied before the subsystem starts, because SDL reads this variable while starting it.
    SDL_setenv("SDL_GAMECONTROLLERCONFIG", "", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearErrorLines();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_setenv("SDL_GAMECONTROLLERCONFIG", "", 1);
    engine::Log::SetEchoToStderr(true);
  }
  TempDir dir_;
};

// The player's file adds pads to SDL's own list; the environment's mappings come last and win.
TEST_F(GamepadMappingsTest, ThePlayersFileAddsPadsAndTheEnvironmentHasTheLastWord) {
  TempDir::WriteText(dir_ / "gamecontrollerdb.txt", "# my pads\n" + Mapping("From the file") + "\n");
  EXPECT_EQ(engine::GamepadMappings::Add(dir_ / "gamecontrollerdb.txt"), 1);
  EXPECT_EQ(KnownName(), "From the file");

  SDL_setenv("SDL_GAMECONTROLLERCONFIG", Mapping("From the environment").c_str(), 1);
  EXPECT_EQ(engine::GamepadMappings::Add(dir_ / "gamecontrollerdb.txt"), 0) << "no pad SDL did not know by now";
  EXPECT_EQ(KnownName(), "From the environment");
  EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(GamepadMappingsTest, AMissingFileIsSilentAndOneThatCannotBeReadIsOneLine) {
  EXPECT_EQ(engine::GamepadMappings::Add(dir_ / "gamecontrollerdb.txt"), 0);
  EXPECT_TRUE(engine::Log::ErrorLines().empty());

  // A directory of that name exists but can't be read as text, whatever the user's permissions.
  std::filesystem::create_directory(dir_ / "gamecontrollerdb.txt");
  EXPECT_EQ(engine::GamepadMappings::Add(dir_ / "gamecontrollerdb.txt"), 0);
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_NE(engine::Log::ErrorLines()[0].find("gamecontrollerdb.txt"), std::string::npos);
}

}  // namespace
