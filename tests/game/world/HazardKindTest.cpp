/*
 * Checks how an obstacle's kind is read from data and turned back into a name. The first test
 * builds a template with one Hazard component per case and instantiates it; the second walks the
 * enum values and their names without an engine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/DataError.h"
#include "game/GameRegistration.h"
#include "game/world/Hazard.h"
#include "support/TestEngine.h"

namespace {

using game::Hazard;
using Kind = Hazard::HazardTypes;

TEST(HazardKind, DataNamesTheKindByNameOrNumber) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  struct Case {
    nlohmann::json kind;  // null: the field is left out
    std::optional<Kind> expected;  // nullopt: the data is refused
  };
  const Case cases[] = {
      {nullptr, Kind::Gate},
      {"SquareMaze", Kind::SquareMaze},
      {"Missile", Kind::Missile},
      {0, Kind::Gate},
      {15, Kind::Missile},
      {16, std::nullopt},
      {-1, std::nullopt},
      {"squaremaze", std::nullopt},
      {"", std::nullopt},
      {true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.dump());
    nlohmann::json component = {{"type", "Hazard"}};
    if (!c.kind.is_null()) component["kind"] = c.kind;
    engine::DataLibrary library;
    library.AddTemplate("H", {{"name", "H"}, {"components", {component}}});
    testing_support::TestEngine e(std::move(library));
    const engine::Template* t = e->Library().FindTemplate("H");
    if (!c.expected) {
      // The template is added and found without complaint; the bad kind is refused only when an
      // object is made from it.
      EXPECT_THROW(e->Instantiate(*t, {}), engine::DataError);
      continue;
    }
    EXPECT_EQ(e->Instantiate(*t, {})->GetComponent<Hazard>()->type, *c.expected);
  }
}

TEST(HazardKind, EveryKindHasOneNameThatLeadsBackToIt) {
  for (int number = 0; number <= 15; ++number) {
    const Kind kind = static_cast<Kind>(number);
    const std::string name = Hazard::Name(kind);
    ASSERT_FALSE(name.empty()) << number;
    // The way back also proves the names distinct: if two kinds shared one, it could lead back to
    // only one of them.
    EXPECT_EQ(game::EnumFromName<Kind>(name), kind) << name;
  }
  // Values outside the enum give an empty string, not a null pointer.
  EXPECT_STREQ(Hazard::Name(static_cast<Kind>(16)), "");
  EXPECT_STREQ(Hazard::Name(static_cast<Kind>(-1)), "");
}

}  // namespace
