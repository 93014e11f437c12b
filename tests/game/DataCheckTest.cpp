#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/GameRegistration.h"

namespace {

// Every template and screen the game ships builds without an error, as the start-up check demands.
TEST(DataCheckTest, TheShippedDataBuilds) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  engine::DataLibrary library;
  ASSERT_NO_THROW(library.LoadDirectory(UPDRAFT_DATA_DIR));
  ASSERT_FALSE(library.BuildList().empty());
  EXPECT_EQ(library.BuildList()[1], "Game") << "the game screen is build index 1";
  engine::World scratch;
  for (const auto& [name, t] : library.Templates())
    EXPECT_NO_THROW(engine::ObjectBuilder::Check(scratch, library, t, false)) << "template " << name;
  for (const auto& [name, s] : library.Screens())
    EXPECT_NO_THROW(engine::ObjectBuilder::Check(scratch, library, s, true)) << "screen " << name;
}

}  // namespace
