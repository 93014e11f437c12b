#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"

namespace testing_support {

// A player on level 5: the level file and the preference store with its marker, each saved twice
// so that both have a previous generation.
inline void PlayerOnLevelFive(const std::filesystem::path& player) {
  auto directory = engine::DataDirectory::Open(player);
  ASSERT_TRUE(directory) << directory.Error();
  ASSERT_TRUE(game::WriteSaveFile(*directory, game::LevelData{5, 0, 1000}));
  ASSERT_TRUE(game::WriteSaveFile(*directory, game::LevelData{5, 0, 1234}));
  engine::PreferenceStore prefs(player / "prefs.dat");
  prefs.SetInt("Levels", 20);
  prefs.SetInt("Distance", 300);
}

}  // namespace testing_support
