/*
 * Tracks one challenge per screen load, from choosing it to paying its reward. Start restores
 * totals and flags; Update then queues a look each frame, and the timer sequence turns looks into
 * activations once the run is going. Activate picks the first open challenge and notes its
 * starting values, after which Update compares the matching counter with the target every frame.
 * Completion changes the flags in the shared list, saves them and, for totals, clears the counters
 * here and in the gold and statistics managers.
 */
#include "game/progress/challenges/ChallengeManager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/challenges/ChallengeBoard.h"
#include "game/progress/challenges/ChallengeList.h"
#include "game/progress/challenges/FirebaseOrraEvents.h"
#include "game/save/ListMatching.h"
#include "game/save/RecordMembers.h"
#include "game/save/SaveFiles.h"
#include "game/session/GameManager.h"

namespace game {
namespace {

// The engine's rule for the end of a wait, so that the shared timer ends its looks in the same
// frames as separate waits would.
constexpr double kWaitTolerance = 1e-4;

// Open means that both flags are false, so an entry marked active in the data is passed over. Null
// when no entry is open.
const Challenges* FirstOpen(const std::vector<Challenges>& list) {
  for (const Challenges& c : list)
    if (!c.m_isActive && !c.m_isCompleted) return &c;
  return nullptr;
}

// These types count across runs, so their counters must be cleared on completion or the next
// challenge of the type would begin partly done. Coins and Score are measured from a starting
// value instead.
bool IsTotalType(ChallengeTypes type) {
  switch (type) {
    case ChallengeTypes::Games:
    case ChallengeTypes::TotalCoins:
    case ChallengeTypes::TotalScores:
    case ChallengeTypes::TotalBoosts:
    case ChallengeTypes::Crash:
    case ChallengeTypes::CompleteLevel:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ChallengeManager::Clocks::Push(double t) {
  // Looks that begin at the same clock (every frame of a pause) end together: one is enough.
  if (count_ > 0 && times_[(head_ + count_ - 1) % times_.size()] == t) return;
  if (count_ == times_.size()) return;  // over 256 frames in 0.2 s: the looks already queued end soon enough
  // The queue is a ring: with 256 slots, a head of 250 and 10 entries, the new time goes into slot
  // 4, since 260 wraps round.
  times_[(head_ + count_) % times_.size()] = t;
  ++count_;
}

// Testing the head is enough, as times are queued while the clock advances and the head is the
// oldest. With a wait of 0.2 s an entry is due from about 0.1999 s on.
bool ChallengeManager::Clocks::DueAt(double now, float wait) const {
  return count_ > 0 && now - times_[head_] >= wait - kWaitTolerance;
}

// Needs a non-empty queue. The callers ask DueAt first, which is false when nothing is queued.
void ChallengeManager::Clocks::Pop() {
  head_ = (head_ + 1) % times_.size();
  --count_;
}

void ChallengeManager::Configure(engine::ComponentConfig& config) {
  config.Field("listOfChallenges", challengeListTemplate_);
}

void ChallengeManager::Awake() {
  // A duplicate leaves before it can create or fetch the shared list.
  if (!engine::RegisterSingleton(Instance, *this)) return;
  if (!listOfChallenges) listOfChallenges = ChallengeList::Shared(challengeListTemplate_);
}

void ChallengeManager::OnEnable() { timer_ = StartSequence(StartChallenge()); }

void ChallengeManager::OnDisable() {
  // The looks under way end with the object's sequences.
  looks_.Clear();
  activations_.Clear();
  // Zero means that no sequence is running; Update reads it to decide whether to start one.
  timer_ = 0;
}

void ChallengeManager::Start() {
  once = false;
  runOnce = false;
  setOnce = false;
  // Both loads come before the panel is filled, because the panel shows the first open challenge
  // and the saved flags decide which one that is.
  Load();
  LoadChallenge();
  if (const ChallengeBoard* board = ChallengeBoard::Current.Get()) {
    const ChallengeBoard::PanelTexts panel = board->ChallengePanelTexts();
    SetChallengePanel(panel.name, panel.number, panel.doneVsLeft);
  }
}

void ChallengeManager::Update() {
  // Looks are queued until an activation has succeeded, so a run that starts late is still
  // noticed.
  if (!runOnce) {
    looks_.Push(engine::Time::GameTime());
    if (timer_ == 0) timer_ = StartSequence(StartChallenge());
  }
  if (!activeCompletedCheck) CheckChallenge();
}

// Serves both queues from one sequence. A look queued at 1.0 s with a step of 0.2 s is examined at
// about 1.2 s, and its activation follows at about 1.4 s. An activation queued during a pass is
// not due in that same pass, since no time has gone by for it.
engine::Sequence ChallengeManager::StartChallenge() {
  for (;;) {
    co_await engine::WaitForNextFrame{};
    const double now = engine::Time::GameTime();
    while (looks_.DueAt(now, kActivationStep)) {
      looks_.Pop();
      LookWhetherStarted(now);
    }
    while (activations_.DueAt(now, kActivationStep)) {
      activations_.Pop();
      Activate();
    }
    // Leaves only after the queues are drained, so activations already queued when runOnce is set
    // still run.
    if (runOnce && looks_.Empty() && activations_.Empty()) break;
  }
  timer_ = 0;
}

// A look that finds no running game is dropped, not queued again; Update supplies a new one on
// later frames.
void ChallengeManager::LookWhetherStarted(double now) {
  const GameManager* session = GameManager::Instance.Get();
  if (!session || !session->hasGameStarted || session->isGameOver) return;
  activations_.Push(now);
}

void ChallengeManager::Activate() {
  if (listOfChallenges) {
    for (Challenges& c : *listOfChallenges) {
      if (!c.m_isActive && !c.m_isCompleted) {
        // Points into the shared list, so the flags that Complete sets through it are the ones
        // SaveChallenge writes.
        activeChallenge = &c;
        currentActiveChallenge = c.m_challengeNumber;
        break;
      }
    }
  }
  // Several activations can be queued before the first one runs. The pick above is repeated for
  // each, but setOnce lets just one of them show the challenge and take the starting values.
  if (!activeChallenge || setOnce) return;
  if (ChallengeBoard* board = ChallengeBoard::Current.Get()) board->ShowCurrentChallenge(*activeChallenge);

  const LevelManager* level = LevelManager::Instance.Get();
  const CoinAccountsManager* gold = CoinAccountsManager::Instance.Get();
  const GameStatsManager* stats = GameStatsManager::Instance.Get();
  if (level && gold && stats) {
    switch (activeChallenge->m_typeOfChallenge) {
      case ChallengeTypes::Coins:
        currentCoinCount = gold->currentGold;
        // The target is the starting value plus the steps: with 3 gold already picked up in this
        // run and 10 steps, the challenge completes at 13.
        coinChallengeCount = currentCoinCount + activeChallenge->m_numberOfSteps;
        break;
      case ChallengeTypes::Score:
        currentScoreCount = level->distance;
        scoreChallengeCount = currentScoreCount + activeChallenge->m_numberOfSteps;
        break;
      case ChallengeTypes::TotalCoins:
        m_currentTotalCoinsDone = gold->currentTotalGold;
        break;
      case ChallengeTypes::TotalBoosts:
        m_currentTotalBoostDone = stats->totalBoostCount;
        break;
      default:
        break;
    }
  }
  // From here Update stops queuing looks and begins to check the challenge.
  activeCompletedCheck = false;
  runOnce = true;
  setOnce = true;
}

// Adds the finished run to the running total once per screen load; `once` is cleared in Start.
// CheckChallenge has already made sure that the challenge, the session and the level exist, so
// they are used here without a test. The total is saved at once because it must outlast the
// screen.
void ChallengeManager::CountRunEnd() {
  const GameManager* session = GameManager::Instance.Get();
  const LevelManager* level = LevelManager::Instance.Get();
  if (once || !(session->isGameOver || level->isLevelComplete)) return;
  // Only Games and TotalScores challenges get here, so the other branch is the distance total.
  if (activeChallenge->m_typeOfChallenge == ChallengeTypes::Games)
    ++m_currentTotalGamesDone;
  else
    m_currentTotalScoreDone += level->distance;
  Save();
  once = true;
}

void ChallengeManager::CheckChallenge() {
  if (!activeChallenge) return;
  const ChallengeTypes type = activeChallenge->m_typeOfChallenge;
  // These two types have no counter to compare, so they do not complete through this method.
  if (type == ChallengeTypes::Boost || type == ChallengeTypes::Dodge) return;
  const GameStatsManager* stats = GameStatsManager::Instance.Get();
  const CoinAccountsManager* gold = CoinAccountsManager::Instance.Get();
  const LevelManager* level = LevelManager::Instance.Get();
  if (!stats || !GameManager::Instance || !gold || !level) return;

  std::int32_t value = 0;
  // The plain step count is the target for the totals; Coins and Score replace it with the sum
  // worked out in Activate.
  std::int32_t target = activeChallenge->m_numberOfSteps;
  switch (type) {
    case ChallengeTypes::Coins:
      value = currentCoinCount = gold->currentGold;
      target = coinChallengeCount;
      break;
    case ChallengeTypes::Score:
      value = currentScoreCount = level->distance;
      target = scoreChallengeCount;
      break;
    case ChallengeTypes::Games:
      CountRunEnd();
      value = m_currentTotalGamesDone;
      break;
    case ChallengeTypes::TotalCoins:
      // The manager's total is also copied into the member of the stored record, so a later Save
      // writes the current figure.
      value = m_currentTotalCoinsDone = gold->currentTotalGold;
      break;
    case ChallengeTypes::TotalScores:
      // Must run before the value is taken. With 300 stored and this run at 120, the value is 420
      // both before and after the run is counted, not 540.
      CountRunEnd();
      // Once the run's end is counted its distance is part of the total; counting it on top again
      // would complete the challenge early.
      value = once ? m_currentTotalScoreDone : m_currentTotalScoreDone + level->distance;
      break;
    case ChallengeTypes::TotalBoosts:
      value = m_currentTotalBoostDone = stats->totalBoostCount;
      break;
    case ChallengeTypes::Crash:
      value = currentCrashCount = stats->crashCount;
      break;
    case ChallengeTypes::CompleteLevel:
      value = currentLevelCompletedCount = stats->levelCompleteCount;
      break;
    default:
      return;
  }
  // Reaching the target exactly is enough: 10 of 10 completes.
  if (value < target) {
    activeChallenge->m_isCompleted = false;
    return;
  }
  Complete(IsTotalType(type));
}

// The order matters: the flags are set first because ShowCompletedChallenge also saves them, and
// activeCompletedCheck then stops Update from completing and paying again on the next frame.
void ChallengeManager::Complete(bool resetTotals) {
  activeChallenge->m_isActive = false;
  activeChallenge->m_isCompleted = true;
  ShowCompletedChallenge();
  activeCompletedCheck = true;
  if (resetTotals) Reset();
}

void ChallengeManager::ShowCompletedChallenge() {
  // The reward is paid only through the board: without one the challenge completes unpaid.
  if (ChallengeBoard* board = ChallengeBoard::Current.Get()) {
    board->ShowCompletedChallenge(*activeChallenge);
    board->SetCoinAddEffectText(activeChallenge->m_completeRewardAmount);
  }
  if (FirebaseOrraEvents* analytics = FirebaseOrraEvents::Instance.Get())
    analytics->LogChallengeCompletedEvent(activeChallenge->m_challengeNumber);
  SaveChallenge();
}

// Fills the panel only when all three texts are present; with no open challenge they keep what
// they show. For number 3 in a list of 20 the panel reads "Challenge 4" and "Challenges Completed:
// 3/20".
void ChallengeManager::SetChallengePanel(engine::Text* currentChallengeText, engine::Text* currentChallengeCountText,
                                         engine::Text* challengesDoneVsLeft) {
  if (!listOfChallenges || !currentChallengeText || !currentChallengeCountText || !challengesDoneVsLeft) return;
  const Challenges* open = FirstOpen(*listOfChallenges);
  if (!open) return;
  currentChallengeText->text = open->m_nameOfChallenge;
  currentChallengeCountText->text = "Challenge " + std::to_string(open->m_challengeNumber + 1);
  challengesDoneVsLeft->text = "Challenges Completed: " + std::to_string(open->m_challengeNumber) + "/" +
                               std::to_string(listOfChallenges->size());
}

void ChallengeManager::Reset() {
  m_currentTotalGamesDone = 0;
  m_currentTotalCoinsDone = 0;
  m_currentTotalScoreDone = 0;
  m_currentTotalBoostDone = 0;
  currentCrashCount = 0;
  currentLevelCompletedCount = 0;
  // The source counters are cleared along with the copies above; otherwise the next check would
  // copy the old totals back. Each of these managers saves its own record.
  if (CoinAccountsManager* gold = CoinAccountsManager::Instance.Get()) gold->ResetChallengeTotal();
  if (GameStatsManager* stats = GameStatsManager::Instance.Get()) stats->ResetChallengeCounts();
  Save();
}

void ChallengeManager::Save() {
  WriteSaveFile(engine::Engine::Current()->Data(), static_cast<const ChallengeTotalsData&>(*this));
}

void ChallengeManager::Load() {
  const auto loaded = LoadSaveFile<ChallengeTotalsData>(engine::Engine::Current()->Data());
  if (loaded.record) TakeLoaded<ChallengeTotalsData>(*this, *loaded.record);
}

// Stores only number, type and flags per challenge. Without a list an empty one is written.
void ChallengeManager::SaveChallenge() {
  ChallengeData data;
  if (listOfChallenges) {
    for (const Challenges& c : *listOfChallenges)
      data.challengesList.push_back({c.m_challengeNumber, c.m_isActive, c.m_isCompleted, c.m_typeOfChallenge});
  }
  WriteSaveFile(engine::Engine::Current()->Data(), data);
}

void ChallengeManager::LoadChallenge() {
  const auto loaded = LoadSaveFile<ChallengeData>(engine::Engine::Current()->Data());
  if (!loaded.record || !listOfChallenges) return;
  // Number and type together identify a challenge for the matching. Only the flags are taken over,
  // so names, steps and rewards stay as the designers' data gives them.
  ApplyByPosition(
      loaded.record->challengesList, *listOfChallenges, ChallengeIdentity,
      [](const Challenges& c) {
        return std::pair{c.m_challengeNumber, c.m_typeOfChallenge};
      },
      [](const SaveChallengeItem& item, Challenges& c) {
        c.m_isActive = item.isActive;
        c.m_isCompleted = item.isCompleted;
      });
}

void ChallengeManager::Describe(nlohmann::json& out) const {
  nlohmann::json active = nullptr;
  if (activeChallenge) {
    active = {{"m_nameOfChallenge", activeChallenge->m_nameOfChallenge},
              {"m_challengeNumber", activeChallenge->m_challengeNumber},
              {"m_typeOfChallenge", EnumValueName(activeChallenge->m_typeOfChallenge)},
              {"m_numberOfSteps", activeChallenge->m_numberOfSteps},
              {"m_isActive", activeChallenge->m_isActive},
              {"m_isCompleted", activeChallenge->m_isCompleted}};
  }
  // Assigning replaces whatever `out` held, so this has to come before DescribeMembers adds the
  // totals.
  out = {{"activeChallenge", active},
         {"currentActiveChallenge", currentActiveChallenge},
         {"activeCompletedCheck", activeCompletedCheck},
         {"currentCoinCount", currentCoinCount},
         {"coinChallengeCount", coinChallengeCount},
         {"currentScoreCount", currentScoreCount},
         {"scoreChallengeCount", scoreChallengeCount},
         {"currentCrashCount", currentCrashCount},
         {"currentLevelCompletedCount", currentLevelCompletedCount},
         {"once", once},
         {"runOnce", runOnce},
         {"setOnce", setOnce}};
  // The dump shows the totals under the names they had before the manager held the record.
  DescribeMembers<ChallengeTotalsData>(*this, out,
                                       {{"m_currentTotalCoinsDone", "currentTotalCoinCount"},
                                        {"m_currentTotalGamesDone", "currentGamesCount"},
                                        {"m_currentTotalScoreDone", "currentTotalScoreCount"},
                                        {"m_currentTotalBoostDone", "currentTotalBoostCount"}});
}

}  // namespace game
