/*
 * Checks the object pools of six world managers through one table of accessors, so that the same
 * assertions run over ten pools. A test registers templates, boots a scene with the managers and
 * runs one frame, which fills the lists with switched-off copies. Hand-outs are then compared with
 * the list entries while the test itself switches copies on and off. The order of the accessor
 * table, the template names and the expected counts must agree, since they are matched by index.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/world/CoinManager.h"
#include "game/world/HazardManager.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/PowerUpManager.h"
#include "game/world/ShockWavePoolKing.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;

// One hand-out of one pool: how to reach its list and its hand-out once the screen is loaded.
struct PoolCase {
  const char* name;
  // The lambdas wrap the list in std::cref because a plain return would copy the vector, and the
  // reference handed back here would then dangle.
  std::function<const std::vector<ObjectRef>&()> list;
  // Returns null when no copy is free. It leaves the copy switched off, so repeated calls give the
  // same one until the caller activates it.
  std::function<GameObject*()> handOut;
};

// The manager is looked up through Instance on each call, not when the table is built, so the
// scene must be booted before an entry is called.
std::vector<PoolCase> AllPools() {
  using namespace game;
  return {
      {"GetCoin", [] { return std::cref(CoinManager::Instance->coinList); }, [] { return CoinManager::Instance->GetCoin(); }},
      {"GetPowerUp", [] { return std::cref(PowerUpManager::Instance->boosterPowerUpList); },
       [] { return PowerUpManager::Instance->GetPowerUp(); }},
      {"GetMissile", [] { return std::cref(HazardManager::Instance->listOfMissile); },
       [] { return HazardManager::Instance->GetMissile(); }},
      {"GetGoldFx", [] { return std::cref(ParticleFXManager::Instance->listOfGoldCollected); },
       [] { return ParticleFXManager::Instance->GetGoldFx(); }},
      {"GetExplosion", [] { return std::cref(ParticleFXManager::Instance->listOfExplostionParticles); },
       [] { return ParticleFXManager::Instance->GetExplosion(); }},
      {"GetParticle", [] { return std::cref(ParticleManager::Instance->particleList); },
       [] { return ParticleManager::Instance->GetParticle(); }},
      {"GetGoldParticle", [] { return std::cref(ParticleManager::Instance->goldParticleList); },
       [] { return ParticleManager::Instance->GetGoldParticle(); }},
      {"GetShockWave", [] { return std::cref(ShockWavePoolKing::Instance->shockwaveList); },
       [] { return ShockWavePoolKing::Instance->GetShockWave(); }},
      {"GetGliderBoostFX", [] { return std::cref(ShockWavePoolKing::Instance->gliderBoostFXList); },
       [] { return ShockWavePoolKing::Instance->GetGliderBoostFX(); }},
      {"GetGliderFX", [] { return std::cref(ShockWavePoolKing::Instance->gliderFXList); },
       [] { return ShockWavePoolKing::Instance->GetGliderFX(); }},
  };
}

class ObjectPoolTest : public world_testing::WorldTest {
 protected:
  // Every pool of the six managers gets a template of its own, at its own position, so that copies
  // can be told apart; `counts` sets the count fields (none: the code defaults).
  void BootPools(nlohmann::json counts = nlohmann::json::object()) {
    // Same order as AllPools: the template at index i sits at y = i + 1, which lets a test tell
    // which template a pool copied.
    const char* templates[] = {"Coin", "Booster", "Missile", "GoldFx", "Explosion",
                               "Crash", "Sparkle", "Wave", "BoostFx", "GlideFx"};
    float y = 1;
    for (const char* t : templates) AddTemplate(t, world_testing::PlainTemplate({0, y++, 0}));
    // Copies into a component each count whose key starts with its type and a dot:
    // "CoinManager.amountToSpawn" sets amountToSpawn on the CoinManager only. A key that matches
    // no component here is dropped without an error, so a misspelt one leaves the default in
    // force.
    auto with = [&](nlohmann::json c) {
      for (auto& [k, v] : counts.items())
        if (k.rfind(c["type"].get<std::string>() + ".", 0) == 0) c[k.substr(k.find('.') + 1)] = v;
      return c;
    };
    // HazardManager and ParticleFXManager both have a field called missileExplosionParticle; they
    // get different templates here so that a mix-up shows in the positions.
    Boot({{{"name", "Pools"},
           {"components",
            {with({{"type", "CoinManager"}, {"coinToSpawn", "Coin"}}),
             with({{"type", "PowerUpManager"}, {"gliderBoosterPowerUp", "Booster"}}),
             with({{"type", "HazardManager"}, {"missileExplosionParticle", "Missile"}}),
             with({{"type", "ParticleFXManager"}, {"goldCollected", "GoldFx"}, {"missileExplosionParticle", "Explosion"}}),
             with({{"type", "ParticleManager"}, {"particle", "Crash"}, {"goldParticle", "Sparkle"}}),
             with({{"type", "ShockWavePoolKing"},
                   {"shockwave", "Wave"},
                   {"gliderBoostFX", "BoostFx"},
                   {"gliderFX", "GlideFx"}})}}}});
  }
};

TEST_F(ObjectPoolTest, TheCodeDefaultsFillEachPoolWithSwitchedOffRootCopiesOnTheFirstFrame) {
  BootPools();
  // Booting alone makes no copies; hand-outs this early must return null rather than fail.
  for (const PoolCase& pool : AllPools()) EXPECT_TRUE(pool.list().empty()) << pool.name << " before its first frame";
  for (const PoolCase& pool : AllPools()) EXPECT_EQ(pool.handOut(), nullptr) << pool.name << " before its first frame";
  Frames(1);

  // The counts when no count field is set, in AllPools order; only the index links a row to its
  // pool, the names are for the reader.
  const std::pair<const char*, std::size_t> expected[] = {
      {"GetCoin", 85},     {"GetPowerUp", 5},      {"GetMissile", 10},      {"GetGoldFx", 10},  {"GetExplosion", 10},
      {"GetParticle", 0},  {"GetGoldParticle", 0}, {"GetShockWave", 2},     {"GetGliderBoostFX", 2},
      {"GetGliderFX", 2}};
  const auto pools = AllPools();
  for (std::size_t i = 0; i < pools.size(); ++i) {
    SCOPED_TRACE(pools[i].name);
    // An assertion that stops the test, since the checks below rely on the list being the expected
    // one.
    ASSERT_EQ(pools[i].list().size(), expected[i].second);
    for (const ObjectRef& ref : pools[i].list()) {
      ASSERT_TRUE(ref);
      EXPECT_FALSE(ref->ActiveSelf());
      EXPECT_EQ(ref->Parent(), nullptr);
      // Copies are made at the template's own position: templates sit at y = 1, 2, ... in table order.
      EXPECT_EQ(ref->GetTransform().Position(), engine::Vector3(0, static_cast<float>(i + 1), 0));
    }
  }
  EXPECT_EQ(game::ParticleManager::Instance->GetParticle(), nullptr) << "no count set: no copies";
  EXPECT_EQ(game::ParticleManager::Instance->GetGoldParticle(), nullptr);
}

TEST_F(ObjectPoolTest, HandOutsReturnTheFirstFreeCopyAndNoneWhenAllAreInUse) {
  // Three copies are the fewest that give a front, a middle and a back one.
  BootPools({{"CoinManager.amountToSpawn", 3},
             {"PowerUpManager.amountToSpawn", 3},
             {"HazardManager.amountToSpawn", 3},
             {"ParticleFXManager.amountToSpawn", 3},
             {"ParticleManager.particleCount", 3},
             {"ParticleManager.goldParticleCount", 3},
             {"ShockWavePoolKing.amountToSpawn", 3}});
  Frames(1);
  for (const PoolCase& pool : AllPools()) {
    SCOPED_TRACE(pool.name);
    // A reference to the live list, so the size check at the end would notice a copy added by a
    // hand-out.
    const auto& list = pool.list();
    ASSERT_EQ(list.size(), 3u);
    GameObject* c0 = list[0].Get();
    GameObject* c1 = list[1].Get();
    GameObject* c2 = list[2].Get();

    EXPECT_EQ(pool.handOut(), c0);
    // Being free depends on the active state, not on the position.
    c0->GetTransform().SetPosition({5, 5, 0});
    EXPECT_EQ(pool.handOut(), c0) << "a copy that was only moved is still free";

    // Copies are switched on out of order so that a pool that merely cycles through its list would
    // be caught.
    c1->SetActive(true);
    EXPECT_EQ(pool.handOut(), c0) << "copies 0 and 2 free: the front one";
    c0->SetActive(true);
    EXPECT_EQ(pool.handOut(), c2);
    c2->SetActive(true);
    EXPECT_EQ(pool.handOut(), nullptr) << "every copy in use";

    // Copies 0 and 2 are still on, so the search has to pass over the front one to find this.
    c1->SetActive(false);
    EXPECT_EQ(pool.handOut(), c1) << "a copy freed in the middle comes back first";
    EXPECT_EQ(list.size(), 3u) << "pools never grow";
  }
}

TEST_F(ObjectPoolTest, PoolsOfOneManagerShareItsCount) {
  // The counts differ between managers, so a pool that reads another's count shows up. The single
  // amountToSpawn of 2 fills three lists with two copies each, six in all.
  BootPools({{"ShockWavePoolKing.amountToSpawn", 2}, {"ParticleFXManager.amountToSpawn", 4},
             {"ParticleManager.particleCount", 1}, {"ParticleManager.goldParticleCount", 3}});
  Frames(1);
  const auto& wave = *game::ShockWavePoolKing::Instance.Get();
  EXPECT_EQ(wave.shockwaveList.size(), 2u);
  EXPECT_EQ(wave.gliderBoostFXList.size(), 2u);
  EXPECT_EQ(wave.gliderFXList.size(), 2u);
  EXPECT_EQ(game::ParticleFXManager::Instance->listOfGoldCollected.size(), 4u);
  EXPECT_EQ(game::ParticleFXManager::Instance->listOfExplostionParticles.size(), 4u);
  EXPECT_EQ(game::ParticleManager::Instance->particleList.size(), 1u) << "one count per pool here";
  EXPECT_EQ(game::ParticleManager::Instance->goldParticleList.size(), 3u);
}

TEST_F(ObjectPoolTest, ACountOfZeroOrLessOrAMissingTemplateMakesNoCopies) {
  AddTemplate("Coin", world_testing::PlainTemplate());
  // The coin manager has a template but a negative count, the power-up manager a count but no
  // template; either one alone must leave the list empty and the hand-out null.
  Boot({{{"name", "Pools"},
         {"components",
          {{{"type", "CoinManager"}, {"coinToSpawn", "Coin"}, {"amountToSpawn", -3}},
           {{"type", "PowerUpManager"}, {"amountToSpawn", 4}}}}}});
  Frames(1);
  EXPECT_TRUE(game::CoinManager::Instance->coinList.empty());
  EXPECT_EQ(game::CoinManager::Instance->GetCoin(), nullptr);
  EXPECT_TRUE(game::PowerUpManager::Instance->boosterPowerUpList.empty());
  EXPECT_EQ(game::PowerUpManager::Instance->GetPowerUp(), nullptr);
}

TEST_F(ObjectPoolTest, ASecondManagerOfAKindRemovesItselfAndMakesNoCopies) {
  AddTemplate("Coin", world_testing::PlainTemplate());
  // Different counts show which manager did the filling: 2 copies if only the first did, 7 if both
  // did.
  Boot({{{"name", "First"}, {"components", {{{"type", "CoinManager"}, {"coinToSpawn", "Coin"}, {"amountToSpawn", 2}}}}},
        {{"name", "Second"}, {"components", {{{"type", "CoinManager"}, {"coinToSpawn", "Coin"}, {"amountToSpawn", 5}}}}}});
  Frames(1);
  // The whole second object is gone after the frame, not just its component.
  EXPECT_EQ(Find("Second"), nullptr);
  ASSERT_TRUE(game::CoinManager::Instance);
  EXPECT_EQ(&game::CoinManager::Instance->GetGameObject(), Find("First"));
  // Copies are roots that carry their template's name, so counting the roots called "Coin" also
  // finds any that are not in the surviving manager's list.
  std::size_t copies = 0;
  for (GameObject* root : World().Roots()) copies += root->Name() == "Coin";
  EXPECT_EQ(copies, 2u);
}

}  // namespace
