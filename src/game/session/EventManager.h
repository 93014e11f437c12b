#pragma once

#include "engine/core/Component.h"
#include "game/session/GameEvent.h"

namespace game {

// The static hub of the four game events, none of which carries data. Raisers never depend on who
// listens; the lifetime statistics are the only subscribers. The lists live for the whole program
// and are never cleared by a screen load.
class EventManager : public engine::Component {
  UPDRAFT_COMPONENT(EventManager)
 public:
  using ChallengeCompleted = EventCallback;
  using LevelCompleted = EventCallback;
  using PowerUpHit = EventCallback;
  using MissileHit = EventCallback;
  using Event = GameEvent;

  static inline GameEvent OnChallengeCompleted;
  static inline GameEvent OnLevelCompleted;
  static inline GameEvent OnPowerUpHit;
  static inline GameEvent OnMissileHit;

  static void OnChallengeCompletedM() { OnChallengeCompleted.Raise(); }
  static void OnLevelCompletedM() { OnLevelCompleted.Raise(); }
  static void IsPowerUpHit() { OnPowerUpHit.Raise(); }
  static void IsMissileHit() { OnMissileHit.Raise(); }

  // How many listeners each event has, by event name. The hub is static, so the dump reports it
  // whether or not an EventManager object exists.
  static nlohmann::json ListenerCounts();
};

}  // namespace game
