#pragma once

#include "engine/core/Component.h"
#include "game/session/GameEvent.h"

namespace game {

// The static hub of the game's events, none of which carries data. Raisers never depend on who
// listens, so a lower floor can tell a higher one what happened. The lists live for the whole
// program and are never cleared by a screen load.
//
// The first four are the lifetime statistics' (their listener counts are in the dump). The rest
// are what the craft and the level say happened, each raised at the moment its effect belongs in
// the step, for the sound and the effects on the floor above.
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

  static inline GameEvent OnGoldCollected;  // the craft took a gold piece
  static inline GameEvent OnBoosterTaken;   // the craft took a glider booster
  static inline GameEvent OnCrashed;        // a hit became a crash
  static inline GameEvent OnFingerHeld;     // each flying step with a finger held, as the craft reads it
  // The first completion of the level its manager runs (later completions raise only
  // OnLevelCompleted).
  static inline GameEvent OnLevelFinished;

  static void OnChallengeCompletedM() { OnChallengeCompleted.Raise(); }
  static void OnLevelCompletedM() { OnLevelCompleted.Raise(); }
  static void IsPowerUpHit() { OnPowerUpHit.Raise(); }
  static void IsMissileHit() { OnMissileHit.Raise(); }

  // How many listeners each event has, by event name. The hub is static, so the dump reports it
  // whether or not an EventManager object exists.
  static nlohmann::json ListenerCounts();
};

}  // namespace game
