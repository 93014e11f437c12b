#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/presentation/UIManager.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/session/GameManager.h"
#include "support/TestEngine.h"

namespace challenge_testing {

// One load of a game screen cut down to what the challenge tracker meets: the session controller,
// the level progression (no read-out, so the test sets the distance), the gold account, the
// statistics and, when asked, the HUD with all its challenge widgets. The chain belongs to the
// test, so it outlives the loads as the launch's chain does.
class ChallengeWorld {
 public:
  explicit ChallengeWorld(std::vector<game::Challenges>& chain, bool withHud = true)
      : chain_(chain), withHud_(withHud) {}

  // A fresh load over the same data directory and chain; the first frame runs.
  void Load() {
    engine_.emplace();
    Build();
  }
  // The next load: the data directory stays, the screen is made anew.
  void Reload() {
    engine_->World().DestroySceneObjects();
    engine_->World().EndFrame();
    Build();
  }

  void Frames(int n) { engine_->Frames(n); }
  // Starts the run and runs until the first challenge is activated (0.2 s after the first look
  // that sees the run started, plus that look's own frame).
  void StartAndActivate() {
    session->hasGameStarted = true;
    Frames(40);
  }

  engine::Engine& E() { return **engine_; }

  game::GameManager* session = nullptr;
  game::LevelManager* level = nullptr;
  game::CoinAccountsManager* gold = nullptr;
  game::GameStatsManager* stats = nullptr;
  game::UIManager* hud = nullptr;
  game::ChallengeManager* tracker = nullptr;
  engine::Text *banner = nullptr, *completedBanner = nullptr, *panelName = nullptr, *panelCount = nullptr,
               *panelDone = nullptr, *coinEffect = nullptr;

 private:
  template <class T>
  T* Make(const char* name) {
    return engine_->World().CreateObject(name)->AddComponent<T>();
  }
  engine::Text* Widget(const char* name, engine::Image** holder = nullptr) {
    engine::GameObject* o = engine_->World().CreateObject(name);
    if (holder) *holder = o->AddComponent<engine::Image>();
    return o->AddComponent<engine::Text>();
  }

  void Build() {
    engine::World& w = engine_->World();
    w.SetCurrentSceneSerial(w.CurrentSceneSerial() + 1);
    session = Make<game::GameManager>("Session");
    level = Make<game::LevelManager>("Level");
    gold = Make<game::CoinAccountsManager>("Gold");
    stats = Make<game::GameStatsManager>("Stats");
    hud = nullptr;
    if (withHud_) {
      hud = Make<game::UIManager>("HUD");
      engine::Image *bannerImg = nullptr, *completedImg = nullptr;
      banner = Widget("Banner", &bannerImg);
      completedBanner = Widget("Completed", &completedImg);
      bannerImg->GetGameObject().SetActive(false);
      completedImg->GetGameObject().SetActive(false);
      panelName = Widget("PanelName");
      panelCount = Widget("PanelCount");
      panelDone = Widget("PanelDone");
      coinEffect = Widget("CoinEffect");
      hud->challengeText = banner;
      hud->challengeTextImg = bannerImg;
      hud->completedChallengeText = completedBanner;
      hud->completedChallengeTextImg = completedImg;
      hud->currentChallengePanelText = panelName;
      hud->currentChallengeCountText = panelCount;
      hud->challengeDoneVsLeft = panelDone;
      hud->coinAddEffect = coinEffect;
    }
    tracker = Make<game::ChallengeManager>("Challenges");
    tracker->listOfChallenges = &chain_;
    Frames(1);
  }

  std::vector<game::Challenges>& chain_;
  bool withHud_;
  std::optional<testing_support::TestEngine> engine_;
};

inline game::Challenges Challenge(int number, game::ChallengeTypes type, int steps, int reward = 40) {
  game::Challenges c;
  c.m_nameOfChallenge = "challenge " + std::to_string(number);
  c.m_challengeNumber = number;
  c.m_typeOfChallenge = type;
  c.m_numberOfSteps = steps;
  c.m_completeRewardAmount = reward;
  return c;
}

}  // namespace challenge_testing
