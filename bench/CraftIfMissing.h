#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/Ship.h"

namespace bench_support {

// The craft and camera the game screen would make, for as long as its data does not make them;
// runs one frame of `frameTime` so that they take their first step.
inline void AddCraftIfMissing(engine::Engine& e, float frameTime) {
  if (game::Ship::Instance) return;
  engine::World& w = e.GetWorld();
  engine::GameObject* craft = w.CreateObject("Craft");
  craft->SetTag("Ship");
  craft->GetTransform().SetPosition({0, -1.5f, 0});
  w.BeginBuild();
  craft->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
  auto* ship = craft->AddComponent<game::Ship>();
  ship->moveSpeed = 5;
  ship->strafeSpeed = 4;
  ship->timeToMove = 10;
  w.EndBuild({craft});
  if (!game::CameraFollow::Instance) {
    engine::GameObject* camera = w.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<game::CameraFollow>();
  }
  e.RunFrame(frameTime);
}

}  // namespace bench_support
