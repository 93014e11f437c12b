#pragma once

// Long play in one process: run after run of the real game screen, headless, with real saves in a
// fresh data directory (on a RAM disk where there is one). Each run is a fresh load of the game
// screen, flown until the run is decided; between runs the level is set through the save records
// (the level file and its marker, as the save tool writes them) so that every band of levels is
// flown. Afterwards the data directory must hold what the runs imply: every save file decodes,
// the deaths counted equal the game overs seen, the gold account equals the run gold of each
// run's last save plus challenge rewards minus gliders bought, nothing was logged as an error, and the live heap,
// measured just after each run's first frame, has not grown.
//
// The data directory is held for the whole soak (DirectoryLock): a second soak on the same
// directory stops at once instead of mixing its saves into this one's.
//
// Shared by the soak program under bench/ (1,000 runs) and its short form among the tests.

#include <malloc.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RegisterGameOnce.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Pilot.h"
#include "engine/runtime/Prefs.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Widget.h"
#include "game/GameRegistration.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/SkinsManager.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"

namespace soak {

inline constexpr float kFrame = 1.0f / 60;

// The level bands: each has its own course length (see LevelManager::DetermineLevelLength).
struct Band {
  std::int32_t first, last;
};
inline constexpr Band kBands[] = {{1, 19}, {20, 54}, {55, 79}, {80, 94}, {95, 120}};
inline constexpr int kBandCount = static_cast<int>(sizeof kBands / sizeof kBands[0]);

inline int BandOf(std::int32_t level) {
  for (int b = 0; b < kBandCount; ++b)
    if (level <= kBands[b].last) return b;
  return kBandCount - 1;
}

// The simplest player, for a game without its own pilot: taps the start area, then keeps a finger
// down, swaying slowly from side to side, and lifts it once the craft is gone. The craft climbs
// until something hits it, which is all a soak needs.
class HeldFinger : public engine::Pilot {
 public:
  void BeforeFrame(engine::Engine& engine, std::vector<engine::InputEvent>& events) override {
    using Kind = engine::InputEvent::Kind;
    ++frame_;
    const game::DestroyManager* destroy = game::DestroyManager::Instance.Get();
    if (frame_ > 3 && (lifted_ || (destroy && destroy->isDestroyed))) {
      if (!lifted_ && engine.GetInput().pointerHeld) events.push_back({Kind::PointerUp, engine.GetInput().pointerPosition});
      lifted_ = true;
      return;
    }
    const float sway = 360 + 200 * static_cast<float>((frame_ / 90) % 2 == 0 ? 1 : -1);
    if (frame_ == 1) events.push_back({Kind::PointerDown, {360, 790}});
    if (frame_ == 2) events.push_back({Kind::PointerUp, {360, 790}});
    if (frame_ == 3) events.push_back({Kind::PointerDown, {sway, 900}});
    if (frame_ > 3) events.push_back({Kind::PointerMove, {sway, 900}});
  }
  bool Done() const override { return lifted_; }

 private:
  long long frame_ = 0;
  bool lifted_ = false;
};

// The game's own pilot (--autoplay) where the game supplies one, else the held finger.
inline std::unique_ptr<engine::Pilot> MakePilot() {
  if (auto pilot = engine::Pilot::Make()) return pilot;
  return std::make_unique<HeldFinger>();
}

struct Options {
  int runs = 1000;
  std::string scratchName = "updraft-soak";
  // A run that is not decided in this many frames is stopped and reported.
  long long maxFramesPerRun = 60LL * 60 * 15;
  // Frames to go on after a crash for the continue offer to be declined or time out.
  long long crashGrace = 60LL * 20;
  // Frames to go on after the run is decided: the death is counted and the end panels come up.
  long long linger = 60;
  // The heap is compared from this run on (the first runs fill caches and pools).
  int heapFromRun = 10;
  std::uint32_t seed = 1;
  // Every this many runs the glider screen is visited and the first gold glider the account can
  // pay for is bought, with taps on its picture and the button; 0 for no visits.
  int shopEvery = 25;
  // Progress lines on stderr every this many runs; 0 for none.
  int progressEvery = 0;
};

struct Report {
  int runs = 0;
  int gameOvers = 0;     // runs the session declared over
  int completions = 0;   // runs whose level was completed
  int crashesOnly = 0;   // crashed without the session declaring the run over
  int undecided = 0;     // stopped at the frame limit
  int runsPerBand[kBandCount] = {};
  int levelsSet = 0;     // runs whose level was set through the save records
  long long frames = 0;
  double wallSeconds = 0;
  std::int64_t rewards = 0;
  std::int64_t purchases = 0;
  int gliderBought = 0;
  std::int64_t savedRunGold = 0;  // the run gold of each run's last save, summed
  std::int32_t finalGold = 0;
  std::int32_t deathCount = 0;
  std::int64_t heapFrom = 0, heapLast = 0, heapMax = 0;  // live bytes after a run's first frame
  std::vector<std::string> faults;                    // empty when every check held
  std::vector<std::string> errorLines;                // the log's error lines, if any
};

namespace detail {

// Live heap bytes: small blocks in use plus blocks mapped on their own.
inline std::int64_t LiveHeap() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
}

// The identity of the file now at `path`: a save replaces the file, so a new identity means a
// save happened. {0, 0} without a file.
struct FileStamp {
  std::uint64_t inode = 0;
  std::int64_t nanos = 0;
  bool operator==(const FileStamp&) const = default;
};
inline FileStamp StampOf(const std::filesystem::path& path) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) return {};
  return {static_cast<std::uint64_t>(s.st_ino),
          static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
}

inline game::GoldAmount SavedGold(const engine::DataDirectory& dir) {
  auto loaded = game::LoadSaveFile<game::GoldAmount>(dir);
  return loaded.record ? *loaded.record : game::GoldAmount{};
}

inline std::set<std::int32_t> CompletedChallenges() {
  std::set<std::int32_t> done;
  const game::ChallengeManager* challenges = game::ChallengeManager::Instance.Get();
  if (!challenges || !challenges->listOfChallenges) return done;
  for (const auto& c : *challenges->listOfChallenges)
    if (c.m_isCompleted) done.insert(c.m_challengeNumber);
  return done;
}

inline std::int64_t RewardsFor(const std::set<std::int32_t>& before, const std::set<std::int32_t>& after) {
  std::int64_t paid = 0;
  const game::ChallengeManager* challenges = game::ChallengeManager::Instance.Get();
  if (!challenges || !challenges->listOfChallenges) return 0;
  for (const auto& c : *challenges->listOfChallenges)
    if (after.count(c.m_challengeNumber) && !before.count(c.m_challengeNumber)) paid += c.m_completeRewardAmount;
  return paid;
}

// Puts the next run in band `band` through the level file and its marker, keeping the distance
// flown so far; a saved level already in the band is left as play made it.
inline bool SetLevelBand(const engine::DataDirectory& dir, int band, int run) {
  auto loaded = game::LoadSaveFile<game::LevelData>(dir);
  game::LevelData level = loaded.record ? *loaded.record : game::LevelData{};
  const bool marked = engine::Prefs::HasKey(game::PrefKeys::Levels);
  if (marked && loaded.record && BandOf(level.currentLevel) == band) return false;
  const Band b = kBands[band];
  level.currentLevel = b.first + (run / kBandCount) % (b.last - b.first + 1);
  level.levelExpLength = 0;
  game::WriteSaveFile(dir, level);
  engine::Prefs::SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
  return true;
}

// A tap (down, a frame held, up) at the centre of `widget`.
inline void Tap(engine::Engine& engine, const engine::Widget& widget) {
  using Kind = engine::InputEvent::Kind;
  const engine::Vector2 at = widget.Centre();
  engine.RunFrame(kFrame, {{Kind::PointerDown, at}});
  engine.RunFrame(kFrame, {});
  engine.RunFrame(kFrame, {{Kind::PointerUp, at}});
  engine.RunFrame(kFrame, {});
}

// On the glider screen, buys the first locked gold glider the account can pay for, as a player
// would. The price paid, or 0 when nothing was bought.
inline std::int32_t BuyAGlider(engine::Engine& engine) {
  engine.LoadScreen("Skins");
  engine.RunFrame(kFrame, {});
  engine.RunFrame(kFrame, {});
  game::SkinsManager* shop = game::SkinsManager::Instance.Get();
  game::CoinAccountsManager* account = game::CoinAccountsManager::Instance.Get();
  if (!shop || !shop->gliders || !account || !shop->buyBtn) return 0;
  for (std::size_t i = 0; i < shop->skins.size() && i < shop->gliders->size(); ++i) {
    const engine::Image* picture = shop->skins[i].Get();
    const auto* select = picture ? picture->GetGameObject().GetComponent<game::ShipImageSelect>() : nullptr;
    if (!select || select->shipCondition != game::ShipImageConditions::GoldAmount) continue;
    if ((*shop->gliders)[i].isUnlocked || account->goldCount < select->conditionLength) continue;
    const std::int32_t price = select->conditionLength;
    const std::int32_t goldBefore = account->goldCount;
    Tap(engine, *picture);
    const auto* button = shop->buyBtn.Get()->GetGameObject().GetComponent<engine::Widget>();
    if (!button) return 0;
    Tap(engine, *button);
    return (*shop->gliders)[i].isUnlocked && account->goldCount == goldBefore - price ? price : -price;
  }
  return 0;
}

}  // namespace detail

// Plays `options.runs` runs with a pilot from `makePilot` (a new one per run) and checks the data
// directory afterwards. The directory is created afresh under the scratch root and left behind
// for a look when a check fails.
inline Report Run(const Options& options, const std::function<std::unique_ptr<engine::Pilot>()>& makePilot,
                  const std::filesystem::path& scratchRoot) {
  bench::RegisterGameOnce();
  Report report;
  auto fault = [&report](std::string line) { report.faults.push_back(std::move(line)); };

  // Held to the end: every save in the directory must be this soak's own.
  const auto dirPath = scratchRoot / options.scratchName;
  engine::DirectoryLock::Refusal refusal;
  const std::optional<engine::DirectoryLock> hold = engine::DirectoryLock::Take(dirPath, refusal);
  if (!hold) {
    fault("data directory: " + (refusal.inUse ? "'" + dirPath.string() + "' is in use by another soak" : refusal.reason));
    return report;
  }
  // Emptied, not removed: the lock is on the directory itself.
  for (const auto& entry : std::filesystem::directory_iterator(dirPath)) std::filesystem::remove_all(entry.path());
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  auto data = engine::DataDirectory::Open(dirPath);
  if (!data) {
    fault("data directory: " + data.Error());
    return report;
  }
  engine::Log::ClearErrorLines();
  engine::Log::OpenFile(data->Path());
  engine::Random::Seed(options.seed);

  {
    engine::Engine engine(std::move(library), std::move(*data));
    const engine::DataDirectory& dir = engine.Data();
    const auto goldFile = *dir.PathOf(game::GoldAmountFileName);
    const std::vector<engine::InputEvent> none;
    std::vector<engine::InputEvent> events;
    const auto t0 = std::chrono::steady_clock::now();

    for (int run = 0; run < options.runs; ++run) {
      const int band = run % kBandCount;
      if (detail::SetLevelBand(dir, band, run)) ++report.levelsSet;
      if (options.shopEvery > 0 && run > 0 && run % options.shopEvery == 0) {
        const std::int32_t paid = detail::BuyAGlider(engine);
        if (paid < 0) fault("run " + std::to_string(run) + ": a glider of " + std::to_string(-paid) +
                            " gold was not bought, or the account was not charged its price");
        if (paid > 0) {
          report.purchases += paid;
          ++report.gliderBought;
        }
      }
      const game::GoldAmount goldBefore = detail::SavedGold(dir);
      const detail::FileStamp stampBefore = detail::StampOf(goldFile);

      // A fresh load of the game screen, as the game makes one for every run.
      if (run == 0) {
        engine.LoadNow("Game");
      } else {
        engine.LoadScreen("Game");
      }
      engine.RunFrame(kFrame, none);
      const std::int64_t heap = detail::LiveHeap();
      if (run == options.heapFromRun) report.heapFrom = heap;
      if (run >= options.heapFromRun) {
        report.heapLast = heap;
        if (heap > report.heapMax) report.heapMax = heap;
      }
      game::LevelManager* level = game::LevelManager::Instance.Get();
      if (!level || !game::GameManager::Instance || !game::CoinAccountsManager::Instance) {
        fault("run " + std::to_string(run) + ": the game screen lacks its session, level or gold account");
        break;
      }
      ++report.runsPerBand[BandOf(level->currentLevel)];
      const std::set<std::int32_t> challengesBefore = detail::CompletedChallenges();

      auto pilot = makePilot();
      long long frames = 0, decidedAt = -1, crashedAt = -1;
      bool over = false, complete = false;
      while (frames < options.maxFramesPerRun) {
        events.clear();
        pilot->BeforeFrame(engine, events);
        engine.RunFrame(kFrame, events);
        ++frames;
        const game::GameManager* session = game::GameManager::Instance.Get();
        const game::DestroyManager* destroy = game::DestroyManager::Instance.Get();
        level = game::LevelManager::Instance.Get();
        if (!session || !level) break;
        if (decidedAt < 0) {
          over = session->isGameOver;
          complete = level->isLevelComplete;
          if (over || complete) decidedAt = frames;
          if (crashedAt < 0 && destroy && destroy->isDestroyed) crashedAt = frames;
          if (decidedAt < 0 && crashedAt >= 0 && frames - crashedAt >= options.crashGrace) break;
        } else if (frames - decidedAt >= options.linger) {
          break;
        }
      }
      report.frames += frames;
      // A finger still down would hold the next screen's first tap back.
      if (engine.GetInput().pointerHeld) {
        engine.RunFrame(kFrame, {{engine::InputEvent::Kind::PointerUp, engine.GetInput().pointerPosition}});
      }
      if (over) {
        ++report.gameOvers;
      } else if (complete) {
        ++report.completions;
      } else if (crashedAt >= 0) {
        ++report.crashesOnly;
      } else {
        ++report.undecided;
        fault("run " + std::to_string(run) + " (level " + std::to_string(level ? level->currentLevel : 0) +
              "): not decided in " + std::to_string(frames) + " frames");
      }

      // The gold account on disk: the run gold of this run's last save (none when it saved
      // nothing) plus the rewards the run paid.
      const std::int64_t rewards = detail::RewardsFor(challengesBefore, detail::CompletedChallenges());
      report.rewards += rewards;
      const game::GoldAmount goldAfter = detail::SavedGold(dir);
      const bool saved = !(detail::StampOf(goldFile) == stampBefore);
      const std::int64_t runGold = saved ? goldAfter.currentGold : 0;
      report.savedRunGold += runGold;
      if (goldAfter.goldCount != goldBefore.goldCount + runGold + rewards) {
        fault("run " + std::to_string(run) + ": gold saved " + std::to_string(goldAfter.goldCount) + ", expected " +
              std::to_string(goldBefore.goldCount) + " + run gold " + std::to_string(runGold) + " + rewards " +
              std::to_string(rewards));
      }
      ++report.runs;
      if (options.progressEvery > 0 && (run + 1) % options.progressEvery == 0) {
        std::fprintf(stderr, "soak: %d runs, %lld frames, heap %lld bytes\n", run + 1, report.frames,
                     static_cast<long long>(heap));
      }
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  engine::Log::CloseFile();

  // What the next start would find: everything read back from the files alone.
  auto reopened = engine::DataDirectory::Open(dirPath);
  if (!reopened) {
    fault("data directory: " + reopened.Error());
    return report;
  }
  const nlohmann::json files = game::DescribeSaveFiles(*reopened);
  for (const auto& [name, state] : files.items()) {
    if (state.is_object() && state.contains("error")) fault(name + ": " + state["error"].get<std::string>());
  }
  report.finalGold = detail::SavedGold(*reopened).goldCount;
  engine::PreferenceStore prefs(dirPath / std::string(engine::PreferenceStore::FileName));
  if (!prefs.Trusted()) fault("prefs.dat: " + prefs.LoadError());
  report.deathCount = prefs.GetInt(game::PrefKeys::DeathCount);
  if (report.deathCount != report.gameOvers) {
    fault("DeathCount is " + std::to_string(report.deathCount) + " after " + std::to_string(report.gameOvers) +
          " game overs");
  }
  const std::int64_t expectedGold = report.savedRunGold + report.rewards - report.purchases;
  if (report.finalGold != expectedGold) {
    fault("gold account " + std::to_string(report.finalGold) + ", expected " + std::to_string(expectedGold));
  }
  report.errorLines = engine::Log::ErrorLines();
  for (const std::string& line : report.errorLines) fault("error logged: " + line);
  return report;
}

}  // namespace soak
