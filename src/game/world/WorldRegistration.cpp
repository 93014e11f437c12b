/*
 * Makes the world components known to the engine in two passes. The first hands each class to the
 * component registry as a template argument; the second gives the state dump labelled access to
 * some of those same classes, mostly through their static Instance. No component is created here.
 */
#include "game/world/WorldRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/CoinManager.h"
#include "game/world/CoinSpawner.h"
#include "game/world/CrushingWallScript.h"
#include "game/world/DeActivateAfterTime.h"
#include "game/world/DeathBox.h"
#include "game/world/Drifter.h"
#include "game/world/OffsetFromCamera.h"
#include "game/world/GoldSelfDestruct.h"
#include "game/world/Hazard.h"
#include "game/world/HazardManager.h"
#include "game/world/MissileMove.h"
#include "game/world/MissileMovement.h"
#include "game/world/Oscillator.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/Pendulum.h"
#include "game/world/PowerUpCollision.h"
#include "game/world/PowerUpCreator.h"
#include "game/world/PowerUpManager.h"
#include "game/world/PowerUps.h"
#include "game/world/SetInactiveByTime.h"
#include "game/world/ShockWavePoolKing.h"
#include "game/world/Spinner.h"
#include "game/world/WorldCreator.h"

namespace game {

void RegisterWorldTypes() {
  using engine::ComponentRegistry;
  using engine::StateDump;
  // Screen data refers to components by type strings such as "WorldCreator" and "DeathBox". A new
  // world component needs its header included above and its own line in this list.
  ComponentRegistry::Register<Hazard>();
  ComponentRegistry::Register<CoinManager>();
  ComponentRegistry::Register<PowerUpManager>();
  ComponentRegistry::Register<HazardManager>();
  ComponentRegistry::Register<ParticleFXManager>();
  ComponentRegistry::Register<ParticleManager>();
  ComponentRegistry::Register<ShockWavePoolKing>();
  ComponentRegistry::Register<WorldCreator>();
  ComponentRegistry::Register<CoinSpawner>();
  ComponentRegistry::Register<GoldSelfDestruct>();
  ComponentRegistry::Register<PowerUpCreator>();
  ComponentRegistry::Register<PowerUps>();
  ComponentRegistry::Register<PowerUpCollision>();
  ComponentRegistry::Register<DeathBox>();
  ComponentRegistry::Register<MissileMove>();
  ComponentRegistry::Register<MissileMovement>();
  ComponentRegistry::Register<CrushingWallScript>();
  ComponentRegistry::Register<SetInactiveByTime>();
  ComponentRegistry::Register<DeActivateAfterTime>();
  ComponentRegistry::Register<OffsetFromCamera>();
  ComponentRegistry::Register<Spinner>();
  ComponentRegistry::Register<Pendulum>();
  ComponentRegistry::Register<Oscillator>();
  ComponentRegistry::Register<Drifter>();

  // The static reference itself is handed over, without being read here for a live component.
  StateDump::RegisterInstance("WorldCreator", WorldCreator::Instance);
  // The label is a literal independent of the class name: CoinManager goes under "Gold",
  // PowerUpManager under "Boosters" and HazardManager under "Missiles". Renaming a class leaves
  // its label as it was, while changing a label affects whatever looks it up in a dump.
  StateDump::RegisterInstance("Gold", CoinManager::Instance);
  StateDump::RegisterInstance("Boosters", PowerUpManager::Instance);
  // Registered by type under one plural label, since no single Instance is given for DeathBox.
  StateDump::RegisterEach<DeathBox>("DeathBoxes");
  StateDump::RegisterInstance("Missiles", HazardManager::Instance);
  StateDump::RegisterInstance("ShockWaves", ShockWavePoolKing::Instance);
}

}  // namespace game
