#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

// The run's flags and their visible consequences: after a crash the continue panel, when the run is
// over the game-over panel and one more death counted, when the level is finished the
// level-complete panel and the next level stored; and the continue that a watched advertisement buys.
// A run lives exactly as long as the game screen, so no flag is ever reset for a second run.
class GameManager : public engine::Component {
  UPDRAFT_COMPONENT(GameManager)
 public:
  static inline engine::InstanceRef<GameManager> Instance;

  engine::ObjectRef levelCompletePanel;
  engine::ObjectRef gameOverPanel;
  engine::ObjectRef continuePanel;

  bool hasGameStarted = false;  // in flight; set by the start tap and at the end of a continue
  bool isGameOver = false;
  bool isContinuing = false;    // a continue has been granted and is being carried out
  bool setOnce = false;         // this run's death has been counted
  bool once = false;            // the continue panel has been scheduled in this run
  bool runTwice = false;        // a continue has been used: the next crash goes straight to game over

  // Before the start tap: not in flight and no continue being carried out (a granted continue
  // clears `hasGameStarted` until the glider flies again). Only then does the back key ask whether
  // to quit or close a menu.
  bool IsPreStart() const { return !hasGameStarted && !isContinuing; }

  // Started, not over, the craft not crashed, the level not complete: a run the player would lose
  // time in if it went on while they are away.
  bool RunInFlight() const;
  // Started (or being continued), not over, the level not complete: in flight, or with the continue
  // offer still open. Only such a run has anything to pause.
  bool RunCanGoOn() const;

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;
  // The window losing the focus or being minimised pauses a run in flight; it never resumes by
  // itself.
  void OnApplicationFocus(bool focused) override {
    if (!focused) PauseForAbsence();
  }
  void OnApplicationPause(bool paused) override {
    if (paused) PauseForAbsence();
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Pauses a run in flight whose pause panel is hidden through the pause button's own pause (which
  // acts only at time scale 1 and shows the panel, to resume from). A screen without a live pause
  // button is not paused, as there would be no panel to resume from.
  void PauseForAbsence();
  engine::Sequence ShowContinuePanel();
  engine::Sequence GameIsOver();
  engine::Sequence Wait();
};

}  // namespace game
