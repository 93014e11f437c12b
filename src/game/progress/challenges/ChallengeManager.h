#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Sequence.h"
#include "game/progress/challenges/Challenges.h"
#include "game/save/SaveRecords.h"

namespace engine {
struct Template;
class Text;
}  // namespace engine

namespace game {

// Works through the designers' chain of challenges strictly in order, one per load of the game
// screen: shortly after the start tap it activates the first open challenge, measures it every
// frame, and on completion marks it done, has the HUD announce it and pay the reward, and saves the
// flags of the whole chain to "/Challenge.dat". Its running totals live in "/ChallengeInfo.dat";
// completing a total-type challenge clears them together with the totals of the gold account and
// the statistics manager, so the next total-type challenge counts from zero.
//
// A challenge completes when the measured value reaches or passes its target: a value that jumps
// over the target between two frames (two gold pieces in one frame, a total already above its
// target when its challenge comes up) completes it too, instead of stopping the chain for good.
//
// The running totals are the members of the stored totals record.
class ChallengeManager : public engine::Component, public ChallengeTotalsData {
  UPDRAFT_COMPONENT(ChallengeManager)
 public:
  static inline engine::InstanceRef<ChallengeManager> Instance;

  // Activation waits twice this long: once before it looks whether the run has started and once
  // more before it picks the challenge. It looks again every frame until a challenge is picked, so
  // the challenge comes 0.2 s after the first look that sees the run started.
  static constexpr float kActivationStep = 0.2f;

  // The launch's shared chain; null when the screen names none.
  std::vector<Challenges>* listOfChallenges = nullptr;
  Challenges* activeChallenge = nullptr;  // points into the chain
  std::int32_t currentActiveChallenge = 0;
  bool activeCompletedCheck = false;  // tracking is over for this load
  std::int32_t currentCoinCount = 0;
  std::int32_t coinChallengeCount = 0;
  std::int32_t currentScoreCount = 0;
  std::int32_t scoreChallengeCount = 0;
  std::int32_t currentCrashCount = 0;
  std::int32_t currentLevelCompletedCount = 0;
  bool once = false;     // this run's end has been counted
  bool runOnce = false;  // a challenge has been activated: no new activation looks
  bool setOnce = false;  // a challenge has been activated: looks still under way pick but stop

  // The HUD's challenge panel: the first open challenge's name, "Challenge N" and
  // "Challenges Completed: n/total". Nothing is written with no open challenge or an unset widget.
  void SetChallengePanel(engine::Text* currentChallengeText, engine::Text* currentChallengeCountText,
                         engine::Text* challengesDoneVsLeft);
  // Clears the running totals here, in the gold account and in the statistics manager, and saves
  // all three.
  void Reset();
  void Save();
  void Load();
  void SaveChallenge();
  void LoadChallenge();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  // The activation looks, started one per frame, share one timer sequence: each look is the clock
  // at which it began, so nothing is allocated per frame.
  class Clocks {
   public:
    void Push(double t);
    bool DueAt(double now, float wait) const;
    void Pop();
    void Clear() { count_ = 0; }
    bool Empty() const { return count_ == 0; }

   private:
    std::array<double, 256> times_{};
    std::size_t head_ = 0, count_ = 0;
  };

  engine::Sequence StartChallenge();
  void LookWhetherStarted(double now);
  void Activate();
  void CheckChallenge();
  void CountRunEnd();
  void Complete(bool resetTotals);
  void ShowCompletedChallenge();

  const engine::Template* challengeListTemplate_ = nullptr;
  Clocks looks_;        // looks waiting for their first step
  Clocks activations_;  // looks that saw the run started, waiting to pick
  std::uint64_t timer_ = 0;
};

}  // namespace game
