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

namespace {

// The game's own numbered fields read their numbers as the engine's fields do: a number past 32
// bits is refused, not cut down to a kind that happens to exist.
TEST(DataCheckTest, NumberedKindsOutOfRangeAreRefused) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  struct Case {
    const char* type;
    const char* field;
    nlohmann::json value;
    bool accepted;
  };
  const Case cases[] = {
      {"Hazard", "kind", 4294967297ll, false},  // once read as kind 1
      {"Hazard", "kind", 1, true},
      {"PowerUps", "typeOfPowerUp", 4294967296ll, false},  // once read as 0, the glider
      {"PowerUps", "typeOfPowerUp", 0, true},
      {"PolygonCollider2D", "points", {{0, 0}, {1, 0}, {0, 1e39}}, false},
  };
  for (const Case& c : cases) {
    engine::DataLibrary lib;
    lib.AddScreen("S", {{"objects", {{{"name", "Thing"}, {"components", {{{"type", c.type}, {c.field, c.value}}}}}}}},
                  "kinds.json");
    engine::World scratch;
    const std::string shown = std::string(c.type) + "." + c.field + " = " + c.value.dump();
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
      EXPECT_TRUE(c.accepted) << shown;
    } catch (const engine::DataError& error) {
      EXPECT_FALSE(c.accepted) << shown << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find("kinds.json: object 'Thing', component '" + std::string(c.type) +
                                               "', field '" + c.field + "'"),
                std::string::npos)
          << error.what();
    }
  }
}

}  // namespace

namespace {

// The glider screen's frame is drawn as a look: a name that draws nothing is a data error at the
// start, not a picture that silently loses its frame.
TEST(DataCheckTest, TheGliderScreensFrameMustNameAShape) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  for (const bool drawable : {true, false}) {
    engine::DataLibrary lib;
    lib.AddTemplate("frame", {{"name", "frame"}, {"components", {{{"type", "ShapeRenderer"}, {"shape", "box"}}}}});
    lib.AddTemplate("sound", {{"name", "sound"}, {"components", {{{"type", "AudioSource"}}}}});
    lib.AddScreen("S", {{"objects", {{{"name", "Skins"}, {"components", {{{"type", "SkinsManager"}, {"selectedSkin", drawable ? "frame" : "sound"}}}}}}}},
                  "skins.json");
    engine::World scratch;
    if (drawable) {
      EXPECT_NO_THROW(engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true));
      continue;
    }
    try {
      engine::ObjectBuilder::Check(scratch, lib, *lib.FindScreen("S"), true);
      ADD_FAILURE() << "a frame with no shape was accepted";
    } catch (const engine::DataError& error) {
      EXPECT_NE(std::string(error.what()).find("field 'selectedSkin'"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
