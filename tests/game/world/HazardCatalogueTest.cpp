/*
 * Checks which obstacle copies the world creator lists for a level and how it picks free ones from
 * that list. Families of templates go into its data fields, BootSpawner builds the world and runs
 * the frame that fills hazardsList, and the tests then read the list by index or by kind. A copy
 * counts as free while it is switched off, so the tests make copies busy by switching them on.
 * Gates and other obstacles have separate selections, which fail differently: the gate one looks
 * among the free gates, the other draws from the whole list and may give up.
 */
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/progress/LevelManager.h"
#include "game/world/Hazard.h"
#include "game/world/WorldCreator.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using game::Hazard;
using game::WorldCreator;

// Gives "-" both for a null object and for one without a Hazard component, so lists can be
// compared and printed as plain strings.
std::string KindOf(const GameObject* o) {
  const Hazard* h = o ? o->GetComponent<Hazard>() : nullptr;
  return h ? Hazard::Name(h->type) : "-";
}

class HazardCatalogueTest : public world_testing::WorldTest {
 protected:
  // A level progression and a spawner whose lists come from `lists` (family field to template
  // names); the level is set before the first frame, in which the spawner builds its list.
  void BootSpawner(int level, const nlohmann::json& lists, bool withLevelManager = true) {
    nlohmann::json spawner = {{"type", "WorldCreator"}};
    // Each family goes in under its own field name, so a test decides what the spawner knows; a
    // family that is left out adds nothing to the list.
    for (auto& [field, names] : lists.items()) spawner[field] = names;
    nlohmann::json objects = nlohmann::json::array();
    if (withLevelManager) objects.push_back({{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}});
    objects.push_back({{"name", "Spawner"}, {"components", {spawner}}});
    Boot(objects);
    if (withLevelManager) game::LevelManager::Instance->currentLevel = level;
    Frames(1);
    wc_ = WorldCreator::Instance.Get();
    ASSERT_NE(wc_, nullptr);
  }

  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& ref : wc_->hazardsList) kinds.push_back(KindOf(ref.Get()));
    return kinds;
  }

  // Adds `count` templates NAME0, NAME1 ... marked `kind`; returns their names.
  nlohmann::json Family(const std::string& name, const std::string& kind, int count) {
    nlohmann::json names = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      AddTemplate(name + std::to_string(i), world_testing::ObstacleTemplate(kind));
      names.push_back(name + std::to_string(i));
    }
    return names;
  }

  // One template per family marked with the family's kind; the motion family holds both its kinds.
  nlohmann::json AllFamilies() {
    const std::pair<const char*, const char*> families[] = {
        {"wcGates", "Gate"},           {"wcSpheres", "Circle"},        {"wcSquare", "Square"},
        {"wcRect", "Rect"},            {"wcHex", "Hex"},               {"wcCurves", "Curve"},
        {"wcBlock", "Block"},          {"wcBarrage", "Barrage"},       {"wcSquareMaze", "SquareMaze"},
        {"wcSpikeMaze", "SpikeMaze"},  {"wcGenericMaze", "GenericMaze"}, {"wcCircleOfDoom", "CircleOfDoom"},
        {"wcMissiles", "Missile"}};
    nlohmann::json lists = nlohmann::json::object();
    for (const auto& [field, kind] : families) {
      // The kind doubles as the template name, so a list of kinds read from the copies also shows
      // which family each came from.
      AddTemplate(kind, world_testing::ObstacleTemplate(kind));
      lists[field] = {kind};
    }
    AddTemplate("SwingBall", world_testing::ObstacleTemplate("SwingBall"));
    AddTemplate("OscillatorType", world_testing::ObstacleTemplate("OscillatorType"));
    lists["wcHazardsOfMotion"] = {"SwingBall", "OscillatorType"};
    return lists;
  }

  // The index follows the order of the list, family by family, so tests can work out where a given
  // copy stands. An index past the end throws.
  GameObject* Entry(std::size_t i) const { return wc_->hazardsList.at(i).Get(); }
  void SetActiveAll(bool active) {
    for (auto& ref : wc_->hazardsList) ref->SetActive(active);
  }

  WorldCreator* wc_ = nullptr;
};

TEST_F(HazardCatalogueTest, EachLevelBandCopiesItsFamiliesInItsOrder) {
  // The bands do not simply grow: Square is there up to level 24, missing from 25 to 64 and back
  // from 65, and Hex is missing from 45 to 64. A new family therefore has to be placed in each
  // band by itself.
  const std::vector<std::string> low = {"Gate", "Square"};
  const std::vector<std::string> five = {"Gate", "Square", "Circle"};
  const std::vector<std::string> ten = {"Gate", "Circle", "Square", "SquareMaze", "Hex", "Missile"};
  const std::vector<std::string> twentyFive = {"Gate",         "Hex",       "Curve",          "GenericMaze", "SquareMaze",
                                               "CircleOfDoom", "SwingBall", "OscillatorType", "Missile"};
  const std::vector<std::string> fortyFive = {"Gate",      "Curve",        "Barrage",   "GenericMaze",    "SquareMaze",
                                              "SpikeMaze", "CircleOfDoom", "SwingBall", "OscillatorType", "Missile"};
  const std::vector<std::string> all = {"Gate",        "Circle",     "Square",    "Hex",          "Rect",
                                        "Curve",       "Barrage",    "Block",     "GenericMaze",  "SquareMaze",
                                        "SpikeMaze",   "CircleOfDoom", "SwingBall", "OscillatorType", "Missile"};
  // Each closed band is tried at its first and last level, so a threshold that is off by one shows
  // up, as between 4 and 5 or between 64 and 65.
  const std::pair<int, const std::vector<std::string>*> bands[] = {
      {1, &low},          {4, &low},          {5, &five},       {9, &five},       {10, &ten},  {24, &ten},
      {25, &twentyFive},  {44, &twentyFive},  {45, &fortyFive}, {64, &fortyFive}, {65, &all},  {300, &all}};
  for (const auto& [level, kinds] : bands) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Each pass registers the same template names again, so the library starts empty.
    library_ = {};
    BootSpawner(level, AllFamilies());
    EXPECT_EQ(Kinds(), *kinds);
    for (const auto& ref : wc_->hazardsList) {
      ASSERT_TRUE(ref);
      EXPECT_FALSE(ref->ActiveSelf()) << "copies start switched off";
      EXPECT_EQ(ref->Parent(), nullptr);
    }
  }
}

TEST_F(HazardCatalogueTest, EveryTemplateGivesOneCopyAtItsOwnPlace) {
  AddTemplate("Wide", {{"position", {3, 4, 0}}, {"rotation", 30}, {"components", {{{"type", "Hazard"}, {"kind", "Gate"}}}}});
  // The same template is listed twice on purpose: the two entries must give two objects, which
  // with the three squares makes five.
  BootSpawner(1, {{"wcGates", {"Wide", "Wide"}}, {"wcSquare", Family("Sq", "Square", 3)}});
  ASSERT_EQ(wc_->hazardsList.size(), 5u);
  EXPECT_NE(Entry(0), Entry(1)) << "one independent copy per list entry";
  EXPECT_EQ(Entry(0)->GetTransform().Position(), engine::Vector3(3, 4, 0));
  EXPECT_FLOAT_EQ(Entry(0)->GetTransform().RotationZ(), 30);
}

TEST_F(HazardCatalogueTest, WithoutALevelProgressionTheListStaysEmpty) {
  // The level passed here has no effect, as there is no progression to set it on. Both selections
  // must then cope with an empty list and return null.
  BootSpawner(1, {{"wcGates", Family("G", "Gate", 2)}}, /*withLevelManager=*/false);
  EXPECT_TRUE(wc_->hazardsList.empty());
  EXPECT_EQ(wc_->GetGateHazardItem(), nullptr);
  EXPECT_EQ(wc_->GetHazardItem(), nullptr);
}

TEST_F(HazardCatalogueTest, TheKindOnTheCopyDecidesWhatIsAGateWhateverListItCameFrom) {
  // Entries: G0 G1 (gates), Odd (a square-list template marked Gate), Unmarked, Sq0.
  AddTemplate("Odd", world_testing::ObstacleTemplate("Gate"));
  AddTemplate("Unmarked", {{"tag", "Hazard"}});
  const nlohmann::json gates = Family("G", "Gate", 2);
  nlohmann::json squares = {"Odd", "Unmarked"};
  squares.push_back(Family("Sq", "Square", 1)[0]);
  BootSpawner(1, {{"wcGates", gates}, {"wcSquare", squares}});
  ASSERT_EQ(wc_->hazardsList.size(), 5u);
  GameObject* odd = Entry(2);
  GameObject* square = Entry(4);

  // With both listed gates busy, the gate that came in through the square list is the only one
  // left to pick.
  Entry(0)->SetActive(true);
  Entry(1)->SetActive(true);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(wc_->GetGateHazardItem(), odd) << "the one free gate, every time";
  // Null is allowed here because the selection may use up its draws on gates and on the unmarked
  // copy. What must not happen is that it returns one of those.
  for (int i = 0; i < 200; ++i) {
    GameObject* item = wc_->GetHazardItem();
    EXPECT_TRUE(item == nullptr || item == square) << KindOf(item) << ": neither gates nor unmarked copies";
  }
  // Now the unmarked copy is the only free entry that is not a gate, and it must still not be
  // picked.
  square->SetActive(true);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(wc_->GetHazardItem(), nullptr);
  odd->SetActive(true);
  EXPECT_EQ(wc_->GetGateHazardItem(), nullptr) << "every gate busy";
}

TEST_F(HazardCatalogueTest, GateSelectionDrawsUniformlyAmongTheFreeGatesOnly) {
  BootSpawner(1, {{"wcGates", Family("G", "Gate", 4)}, {"wcSquare", Family("Sq", "Square", 2)}});
  Entry(1)->SetActive(true);
  std::map<const GameObject*, int> seen;
  const int draws = 3000;
  // A null result would be counted as a key of its own, so the size check below also proves that
  // no draw came back empty.
  for (int i = 0; i < draws; ++i) ++seen[wc_->GetGateHazardItem()];
  ASSERT_EQ(seen.size(), 3u) << "gates 0, 2 and 3";
  // Three free gates share 3000 draws, about 1000 each. The tolerance of 120 is more than four
  // standard deviations, which are about 26 here.
  for (std::size_t i : {0u, 2u, 3u}) EXPECT_NEAR(seen[Entry(i)], draws / 3, draws / 3 * 0.12) << "gate " << i;
}

TEST_F(HazardCatalogueTest, WithoutGateTemplatesTheGateSelectionYieldsNone) {
  BootSpawner(1, {{"wcSquare", Family("Sq", "Square", 3)}});
  EXPECT_EQ(wc_->GetGateHazardItem(), nullptr);
  // With three free squares and nothing else in the list, the very first draw hits, so null cannot
  // come from bad luck.
  EXPECT_NE(wc_->GetHazardItem(), nullptr);
}

// The draw count is read off the random source: after the selection, the next number drawn must be
// the one that follows exactly n draws from the same seed.
TEST_F(HazardCatalogueTest, TheNonGateSelectionGivesUpAfterExactlyNDrawsWhenNoneIsFree) {
  BootSpawner(1, {{"wcGates", Family("G", "Gate", 3)}, {"wcSquare", Family("Sq", "Square", 4)}});
  const int n = static_cast<int>(wc_->hazardsList.size());
  ASSERT_EQ(n, 7);
  // Entries 0 to 2 are gates, which are free but do not qualify; 3 to 6 are the squares, now busy.
  // No draw can succeed, so the selection has to run to its limit.
  for (std::size_t i = 3; i < 7; ++i) Entry(i)->SetActive(true);

  // Replays the same seed, throws away the given number of draws over the same range, and returns
  // the number that comes next.
  auto probeAfter = [n](int draws) {
    engine::Random::Seed(77);
    for (int i = 0; i < draws; ++i) engine::Random::Range(0, n);
    // A range this wide makes it very unlikely that two different positions in the sequence give
    // the same number by chance.
    return engine::Random::Range(0, 1 << 30);
  };
  engine::Random::Seed(77);
  EXPECT_EQ(wc_->GetHazardItem(), nullptr);
  const int probe = engine::Random::Range(0, 1 << 30);
  EXPECT_EQ(probe, probeAfter(n));
  // The neighbouring counts must differ, or the match above would not pin the limit to n.
  EXPECT_NE(probe, probeAfter(n - 1));
  EXPECT_NE(probe, probeAfter(n + 1));
}

TEST_F(HazardCatalogueTest, TheNonGateSelectionSucceedsAtTheRateOfNIndependentDraws) {
  struct Case {
    int gates, freeSquares, busySquares;
  };
  const Case cases[] = {{1, 1, 8}, {2, 3, 5}, {4, 1, 0}, {1, 6, 3}};
  for (const Case& c : cases) {
    library_ = {};
    // Level 1 copies just these two families, gates first, so the list holds gates plus squares
    // and nothing else.
    BootSpawner(1, {{"wcGates", Family("G", "Gate", c.gates)},
                    {"wcSquare", Family("Sq", "Square", c.freeSquares + c.busySquares)}});
    // Squares follow the gates in the list and the busy ones are taken from its end. For 1 gate, 1
    // free and 8 busy, entries 2 to 9 are switched on.
    for (int i = 0; i < c.busySquares; ++i) Entry(static_cast<std::size_t>(c.gates + c.freeSquares + i))->SetActive(true);
    const double n = c.gates + c.freeSquares + c.busySquares;
    // One draw misses with probability 1 - free/n, and n independent draws all miss with that to
    // the power n. For the first case this gives 1 - 0.9^10, about 0.65; for 4 gates and 1 free
    // square 1 - 0.8^5, about 0.67.
    const double expected = 1 - std::pow(1 - c.freeSquares / n, n);
    const int trials = 20000;
    int hits = 0;
    for (int i = 0; i < trials; ++i) {
      GameObject* item = wc_->GetHazardItem();
      // Giving up is an expected outcome here; it lowers the rate and is not an error in itself.
      if (!item) continue;
      ++hits;
      ASSERT_FALSE(item->ActiveSelf());
      ASSERT_EQ(KindOf(item), "Square");
    }
    // Four standard deviations of a binomial rate over 20,000 trials is at most 0.0142.
    EXPECT_NEAR(static_cast<double>(hits) / trials, expected, 0.015)
        << c.gates << " gates, " << c.freeSquares << " free of " << c.freeSquares + c.busySquares << " squares";
  }
}

}  // namespace
