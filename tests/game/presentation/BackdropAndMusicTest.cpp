/*
 * Loads small screens from JSON to check two presentation components. The backdrop manager turns
 * the current level into a slot of its material list on the first frame and hands that material to
 * the renderer, or leaves the scene's own material when the level or the list is missing. The
 * music controller starts its clip once, outlives screen loads, and the copies in later screens
 * remove themselves. Bad lists must already fail while the screen is being loaded.
 */
#include <gtest/gtest.h>

#include "engine/render/MaterialRenderer.h"
#include "engine/scene/DataError.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/BGMController.h"
#include "game/presentation/BackgroundGradientMaterialManager.h"
#include "game/progress/LevelManager.h"
#include "support/../game/ScreenWorld.h"

namespace {

using game::BackgroundGradientMaterialManager;
using testing_support::ScreenWorld;

TEST(Backdrop, EachBandOfTenLevelsHasItsSlotAndFromLevel211ItIsDrawn) {
  // From level 1 the slot is (level - 1) / 10 in whole numbers: 20 gives 1 and 21 gives 2. Lower
  // levels use slot 0, and -1 stands for a random draw from level 211 on.
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 0},    {10, 0},   {11, 1},  {20, 1},
                                       {21, 2}, {200, 19}, {201, 20}, {210, 20}, {211, -1}, {5000, -1}};
  for (auto [level, slot] : cases) EXPECT_EQ(BackgroundGradientMaterialManager::SlotForLevel(level), slot) << level;
}

nlohmann::json Materials(int count) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) list.push_back({{"name", "band" + std::to_string(i)}, {"top", "#102030"}, {"bottom", "#405060"}});
  return list;
}

// A negative count leaves materialLists out altogether, while 0 writes an empty list; the first is
// accepted and the second refused. The renderer starts disabled so that the manager can be seen to
// switch it on.
nlohmann::json BackdropScreen(int materials, bool withLevel) {
  nlohmann::json backdrop = {
      {"name", "Backdrop"},
      {"components",
       {{{"type", "MaterialRenderer"}, {"enabled", false}, {"material", {{"name", "scene"}, {"top", "#000000"}, {"bottom", "#ffffff"}}}},
        {{"type", "BackgroundGradientMaterialManager"}}}}};
  // Index 1 is the manager, so the order of the two components above matters.
  if (materials >= 0) backdrop["components"][1]["materialLists"] = Materials(materials);
  nlohmann::json objects = nlohmann::json::array({backdrop});
  if (withLevel) objects.push_back({{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}});
  return objects;
}

std::string MaterialAtLevel(int level, int materials = 21, bool withLevel = true) {
  ScreenWorld world({{"Game", BackdropScreen(materials, withLevel)}});
  // The level has to be set before the first frame, which is when the material is picked. Without
  // a LevelManager in the screen there is nothing to set.
  if (game::LevelManager* lm = game::LevelManager::Instance.Get()) lm->currentLevel = level;
  world.Frames(1);
  const auto* r = world.Get<engine::MaterialRenderer>("Backdrop");
  EXPECT_TRUE(r->Enabled()) << "the backdrop is always switched on";
  const auto* manager = world.Get<BackgroundGradientMaterialManager>("Backdrop");
  if (materials > 0) {
    // Searches the list for the renderer's material itself, so an equal copy would not be found.
    const bool fromList = std::find(manager->materialLists.begin(), manager->materialLists.end(), r->material) !=
                          manager->materialLists.end();
    EXPECT_EQ(fromList, r->material->name != "scene") << "the list's own entry, not a copy";
  }
  return r->material->name;
}

TEST(Backdrop, TheLevelPicksTheMaterialOnTheFirstFrame) {
  EXPECT_EQ(MaterialAtLevel(1), "band0");
  EXPECT_EQ(MaterialAtLevel(10), "band0");
  EXPECT_EQ(MaterialAtLevel(11), "band1");
  EXPECT_EQ(MaterialAtLevel(200), "band19");
  EXPECT_EQ(MaterialAtLevel(210), "band20");
  std::set<std::string> drawn;
  // Each call builds a new world and draws once from 21 materials. Draws repeat by chance, so the
  // test asks for more than 5 different names in 40, not for all of them.
  for (int i = 0; i < 40; ++i) drawn.insert(MaterialAtLevel(211));
  EXPECT_GT(drawn.size(), 5u) << "a fresh draw on each load";
  // True when the name starts with "band", so no draw left the scene's material in place.
  for (const std::string& name : drawn) EXPECT_EQ(name.rfind("band", 0), 0u);
}

TEST(Backdrop, WithoutALevelOrAListTheScenesMaterialStays) {
  EXPECT_EQ(MaterialAtLevel(50, 21, /*withLevel=*/false), "scene");
  EXPECT_EQ(MaterialAtLevel(50, /*materials=*/-1), "scene");
}

TEST(Backdrop, AListShortOfABandIsRefusedInData) {
  // Slots run from 0 to 20, so 21 materials are needed and 20 is one short.
  EXPECT_THROW(ScreenWorld({{"Game", BackdropScreen(20, true)}}), engine::DataError);
  EXPECT_THROW(ScreenWorld({{"Game", BackdropScreen(0, true)}}), engine::DataError);
}

nlohmann::json MusicObject() {
  return {{"name", "Music"},
          {"components", {{{"type", "BGMController"}, {"bgm", {{{"name", "theme"}, {"length", 120}}}}}, {{"type", "AudioSource"}}}}};
}

TEST(Music, PlaysOncePerLaunchAndSurvivesEveryLaterLoad) {
  // Both screens hold their own music object, so each load of Game brings a second controller that
  // has to give way to the first.
  ScreenWorld world({{"Splash", nlohmann::json::array({MusicObject()})}, {"Game", nlohmann::json::array({MusicObject()})}});
  world.Frames(1);
  game::BGMController* first = game::BGMController::Instance.Get();
  ASSERT_TRUE(first);
  ASSERT_EQ(testing_support::Played(first->SFXAudio()).size(), 1u);
  EXPECT_EQ(testing_support::Played(first->SFXAudio())[0].clip, "theme");
  EXPECT_TRUE(testing_support::Played(first->SFXAudio())[0].oneShot);
  // The second pass loads the screen that is already active, which must not restart the music
  // either.
  for (int load = 0; load < 2; ++load) {
    world.Engine().LoadScreen(1);
    world.Frames(3);
    EXPECT_EQ(world.Engine().ActiveScreenName(), "Game");
    EXPECT_EQ(game::BGMController::Instance.Get(), first);
    EXPECT_EQ(testing_support::Played(first->SFXAudio()).size(), 1u) << "never started again";
  }
  int controllers = 0;
  for (engine::GameObject* root : world.Engine().GetWorld().Roots())
    if (root->GetComponent<game::BGMController>()) ++controllers;
  EXPECT_EQ(controllers, 1) << "the later screens' controllers removed themselves";
}

TEST(Music, AnEmptyMusicListIsRefusedInData) {
  nlohmann::json music = MusicObject();
  music["components"][0]["bgm"] = nlohmann::json::array();
  EXPECT_THROW(ScreenWorld({{"Splash", nlohmann::json::array({music})}}), engine::DataError);
}

}  // namespace
