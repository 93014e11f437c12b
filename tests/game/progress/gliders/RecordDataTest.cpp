/*
 * Feeds hand-made JSON to the start-up check and reads the text of the DataError, which must name
 * both the file and the field at fault. Small builders give valid records, and each bad case
 * spoils them in one respect, so the expected field is the one to blame. Single templates go
 * through CheckTemplate, while a whole screen is checked directly, since its lists have to agree
 * with the catalogue. The last test turns to the shipped data and checks the state a new player
 * starts from.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/gliders/GliderCatalogue.h"

namespace {

using nlohmann::json;

// Gives all four fields, since a record with one missing or one too many is refused. Cases change
// an argument or edit the returned object.
json Glider(const char* model, const char* condition = "Levels", int n = 0) {
  return {{"gliderImg", std::string("picture-") + model},
          {"shipType", model},
          {"shipCondition", condition},
          {"conditionLength", n}};
}

// Takes the list as it comes, so a case can pass an empty or faulty one.
json Catalogue(json gliders) {
  return {{"name", "GliderCatalogue"}, {"components", {{{"type", "GliderCatalogue"}, {"gliders", gliders}}}}};
}

// The number has to equal the position in the list: 0 followed by 2 is refused at challenges[1].
json Challenge(int number, const char* type = "Coins", int steps = 5) {
  return {{"name", "c"}, {"number", number}, {"type", type}, {"steps", steps}, {"reward", 10}};
}

// The error the start-up check gives for a template, or "" when it builds.
std::string CheckTemplate(const engine::DataLibrary& library, const char* name) {
  // A world for this one check, dropped on return, so nothing built for one case reaches the next.
  engine::World scratch;
  try {
    // The name must be one the caller has added, because the result is dereferenced at once. The
    // last argument is false for a template and true for a screen, as in the screen test below.
    engine::ObjectBuilder::Check(scratch, library, *library.FindTemplate(name), false);
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "";
}

class RecordDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }
};

TEST_F(RecordDataTest, ABrokenCatalogueEntryIsRefusedWithItsFileAndField) {
  // Two valid Kites, spoilt in opposite ways: one gets a field that gliders don't have, the other
  // loses one they need.
  json unknownField = Glider("Kite");
  unknownField["price"] = 3;
  json missing = Glider("Kite");
  missing.erase("conditionLength");
  const struct {
    const char* name;
    json gliders;
    // Text the message must contain: position and field for a fault in one record, such as
    // gliders[1].shipType, or just the quoted list name when the list itself is wrong. For a model
    // given twice, the second entry is blamed.
    const char* field;
  } cases[] = {
      // A list of one is written json::array({...}): clang reads a bare {x} as a copy of x.
      {"UnknownModel", {Glider("normalShip"), Glider("Balloon")}, "gliders[1].shipType"},
      {"UnknownCondition", {Glider("normalShip"), Glider("Kite", "Luck")}, "gliders[1].shipCondition"},
      {"MissingField", {Glider("normalShip"), missing}, "gliders[1].conditionLength"},
      {"UnknownField", json::array({unknownField}), "gliders[0].price"},
      {"NegativeThreshold", json::array({Glider("normalShip", "GoldAmount", -1)}), "gliders[0].conditionLength"},
      {"ModelTwice", {Glider("Kite"), Glider("Kite")}, "gliders[1].shipType"},
      {"Empty", json::array(), "'gliders'"},
  };
  // A one-entry list is spelt json::array: a lone json in braces is a copy to one compiler and a
  // one-element array to another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DataLibrary library;
    // The last argument labels the JSON with a file name, which the error has to repeat.
    library.AddTemplate("GliderCatalogue", Catalogue(c.gliders), "templates/gliders.json");
    const std::string error = CheckTemplate(library, "GliderCatalogue");
    EXPECT_NE(error.find("templates/gliders.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(RecordDataTest, ABrokenChallengeEntryIsRefusedWithItsFileAndField) {
  // NotAList puts an object where an array belongs, so there is no entry to point at and the error
  // names the list alone.
  const struct {
    const char* name;
    json challenges;
    const char* field;
  } cases[] = {
      {"NumberOutOfOrder", {Challenge(0), Challenge(2)}, "challenges[1].number"},
      {"UnknownType", json::array({Challenge(0, "Jumps")}), "challenges[0].type"},
      {"TargetZero", json::array({Challenge(0, "Coins", 0)}), "challenges[0].steps"},
      {"NotAList", json::object(), "'challenges'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DataLibrary library;
    library.AddTemplate("ChallengeList", {{"components", {{{"type", "ChallengeList"}, {"challenges", c.challenges}}}}},
                        "templates/challenges.json");
    const std::string error = CheckTemplate(library, "ChallengeList");
    EXPECT_NE(error.find("templates/challenges.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

// Every pass of the glider screen reads the pictures, the labels, the badges and the catalogue at
// the same index, and the first frame reads the second picture; the craft templates go with the
// catalogue too. Lists that would run out are refused when the screen is checked.
TEST_F(RecordDataTest, ScreensWhoseListsDoNotMatchTheCatalogueAreRefused) {
  // Builds a screen with the two components that depend on the catalogue's length. The counts are
  // separate so that a case can shorten one list and leave the others whole.
  const auto objects = [](int pictures, int labels, int ships) {
    json list = json::array(), paths = json::array(), labelPaths = json::array(), shipNames = json::array();
    for (int i = 0; i < pictures; ++i) {
      list.push_back({{"name", "P" + std::to_string(i)},
                      {"components", {{{"type", "Image"}}, {{"type", "ShipImageSelect"}}}},
                      {"children", {{{"name", "L"}, {"components", {{{"type", "Text"}}}}}}}});
      paths.push_back("P" + std::to_string(i));
    }
    // A label path leads to the child "L" of a picture, so labels must not exceed pictures. With 3
    // pictures and 2 labels the list is P0/L, P1/L.
    for (int i = 0; i < labels; ++i) labelPaths.push_back("P" + std::to_string(i) + "/L");
    for (int i = 0; i < ships; ++i) shipNames.push_back("Craft");
    // The badges reuse the picture paths, so dropping a picture shortens both lists; FewerPictures
    // expects the error to name 'skins'.
    json skins = {{"type", "SkinsManager"},
                  {"gliders", "GliderCatalogue"},
                  {"skins", paths},
                  {"gliderCostStatusList", labelPaths},
                  {"gliderCostStatusImg", paths}};
    // All ships name the same template, as only their number matters here.
    json select = {{"type", "ShipSelectManager"}, {"gliders", "GliderCatalogue"}, {"ships", shipNames}};
    list.push_back({{"name", "Skins"}, {"components", json::array({skins})}});
    list.push_back({{"name", "Select"}, {"components", json::array({select})}});
    return json{{"objects", list}};
  };
  const struct {
    const char* name;
    int catalogue, pictures, labels, ships;
    const char* field;  // "" when the screen is fine
  } cases[] = {
      {"Matching", 3, 3, 3, 3, ""},
      {"FewerPictures", 3, 2, 2, 3, "'skins'"},
      {"FewerLabels", 3, 3, 2, 3, "'gliderCostStatusList'"},
      {"OnePicture", 1, 1, 1, 1, "at least two pictures"},
      {"FewerCraft", 3, 3, 3, 2, "'ships'"},
  };
  // One name for each catalogue entry, so a case can have at most three gliders. The names differ
  // because a repeated model would be refused before the lists were compared.
  const char* models[] = {"normalShip", "Kite", "UFO"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json gliders = json::array();
    for (int i = 0; i < c.catalogue; ++i) gliders.push_back(Glider(models[i]));
    engine::DataLibrary library;
    library.AddTemplate("GliderCatalogue", Catalogue(gliders), "templates/gliders.json");
    library.AddTemplate("Craft", {{"name", "Craft"}});
    library.AddScreen("Skins", objects(c.pictures, c.labels, c.ships), "screens/Skins.json");
    engine::World scratch;
    std::string error;
    try {
      engine::ObjectBuilder::Check(scratch, library, *library.FindScreen("Skins"), true);
    } catch (const engine::DataError& e) {
      error = e.what();
    }
    // The valid case needs a branch of its own: searching for an empty string succeeds in any
    // text, so the find below would prove nothing.
    if (*c.field == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find("screens/Skins.json"), std::string::npos) << error;
      EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
  }
}

// The shipped catalogue starts with the first glider unlocked and equipped, and the always
// available model unlocked.
TEST_F(RecordDataTest, TheShippedCatalogueStartsWithGliderZeroAndTheAlwaysAvailableOne) {
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  // Passed without a move, because the next line still looks up the template in library.
  testing_support::TestEngine e(library);
  const std::vector<game::Glider>* gliders = game::GliderCatalogue::Shared(library.FindTemplate("GliderCatalogue"));
  ASSERT_NE(gliders, nullptr);
  ASSERT_GE(gliders->size(), 2u);
  int equipped = 0, alwaysAvailable = 0;
  for (std::size_t i = 0; i < gliders->size(); ++i) {
    const game::Glider& g = (*gliders)[i];
    equipped += g.isEquipped;
    // This model is left out of the rule that only index 0 starts unlocked, and its unlocks are
    // counted instead. The final count of 1 fails if it is absent or locked, which gives 0, or
    // unlocked twice, which gives 2.
    if (g.shipType == game::ShipType::StarCraft_04)
      alwaysAvailable += g.isUnlocked;
    else
      EXPECT_EQ(g.isUnlocked, i == 0) << i;
  }
  // Glider 0 equipped and a total of 1 together leave no other glider equipped.
  EXPECT_TRUE((*gliders)[0].isEquipped);
  EXPECT_EQ(equipped, 1);
  EXPECT_EQ(alwaysAvailable, 1);
}

}  // namespace
