#include <cerrno>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/runtime/Prefs.h"
#include "engine/storage/DyingFileSystem.h"
#include "engine/storage/FaultyFileSystem.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ShippedGame.h"
#include "game/progress/challenges/ChallengeList.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/save/PrefKeys.h"
#include "support/QuietLog.h"

// The reset on the settings panel of the shipped game screen: levels, gold, challenges and gliders
// start over, all of them or (when the reset cannot be made) none.
namespace {

using game::ShipType;
using progress_testing::ShippedGame;

// The shipped catalogue's place of the 250-gold glider.
constexpr int kBoughtGlider = 3;

// A player well into the game: level 7, 300 gold, the 250-gold glider bought and flown, the first
// challenge done, a best distance of 700.
void SeedProgress(ShippedGame& game, const game::Challenges& firstChallenge) {
  game.Seed([&](engine::DataDirectory& dir, engine::PreferenceStore& prefs) {
    ASSERT_TRUE(game::WriteSaveFile(dir, game::LevelData{7, 0, 400}));
    ASSERT_TRUE(game::WriteSaveFile(dir, game::GoldAmount{300, 0, 40}));
    ASSERT_TRUE(game::WriteSaveFile(
        dir, game::Skins{kBoughtGlider,
                         {{ShipType::normalShip, false, true}, {ShipType::shadedShip, false, true},
                          {ShipType::Kite, false, false}, {ShipType::PlaneStraightEdge, true, true}}}));
    game::ChallengeData chain;
    chain.challengesList.push_back(
        {firstChallenge.m_challengeNumber, false, true, firstChallenge.m_typeOfChallenge});
    ASSERT_TRUE(game::WriteSaveFile(dir, chain));
    ASSERT_TRUE(game::WriteSaveFile(dir, game::ChallengeTotalsData{5, 1, 700, 2}));
    ASSERT_TRUE(game::WriteSaveFile(dir, game::GameStatsData{}));
    prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
    prefs.SetInt(game::PrefKeys::SkinsManager, game::PrefKeys::MarkerValue);
    prefs.SetInt(game::PrefKeys::Distance, 700);
  });
}

// The shipped chain's first challenge, as a fresh start reads it.
game::Challenges FirstChallenge() {
  ShippedGame fresh;
  fresh.Launch();
  return game::ChallengeList::Instance->challenges.at(0);
}

// What the player sees of their progress on the game screen.
struct Progress {
  int level;
  int gold;
  int flown;
  bool firstChallengeDone;
  std::optional<int> distance;
  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "level " << p.level << ", " << p.gold << " gold, glider " << p.flown << ", first challenge "
             << (p.firstChallengeDone ? "done" : "open") << ", distance "
             << (p.distance ? std::to_string(*p.distance) : "none");
}

Progress Shown() {
  return {game::LevelManager::Instance->currentLevel, game::CoinAccountsManager::Instance->goldCount,
          game::ShipSelectManager::Instance->currentSkin,
          game::ChallengeList::Instance->challenges.at(0).m_isCompleted,
          engine::Prefs::HasKey(game::PrefKeys::Distance)
              ? std::optional<int>(engine::Prefs::GetInt(game::PrefKeys::Distance))
              : std::nullopt};
}

const Progress kSeeded{7, 300, kBoughtGlider, true, 700};
const Progress kStartedOver{1, 0, 0, false, std::nullopt};

std::string Text(ShippedGame& game, const std::string& path) {
  const engine::GameObject* o = game.Find(path);
  const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "(no text at " + path + ")";
}

// The challenge panel's "Challenge N" and "Challenges Completed: n/total".
using Panel = std::pair<std::string, std::string>;

Panel ChallengePanel(ShippedGame& game) {
  return {Text(game, "ChallengeCanvas/ChallengePanel/ChallengeCountText"),
          Text(game, "ChallengeCanvas/ChallengePanel/ChallengesDoneText")};
}

// The settings panel, its second page, the reset control; the press on "Yes" is left to the caller.
void OpenTheResetQuestion(ShippedGame& game) {
  game.Tap("HudCanvas/SettingsButton");
  game.Tap("HudCanvas/SettingsPanel/NextPageButton");
  game.Tap("HudCanvas/SettingsPanel/PageTwo/ResetButton");
  ASSERT_TRUE(game.Visible("HudCanvas/AreYouSurePanel"));
}

void PressYes(ShippedGame& game) {
  game.Tap("HudCanvas/AreYouSurePanel/YesButton");
  game.Frames(2);
}

// Right after "Yes" the game screen starts over, the challenge chain with it, and the chain's next
// save brings back none of the old completions.
TEST(ResetOfProgressTest, YesStartsLevelsGoldGlidersAndTheChallengeChainOver) {
  const game::Challenges first = FirstChallenge();
  ShippedGame game;
  SeedProgress(game, first);
  game.Launch();
  const std::size_t chain = game::ChallengeList::Instance->challenges.size();
  ASSERT_EQ(Shown(), kSeeded);
  EXPECT_EQ(ChallengePanel(game),
            (Panel{"Challenge 2", "Challenges Completed: 1/" + std::to_string(chain)}));

  OpenTheResetQuestion(game);
  PressYes(game);
  EXPECT_EQ(Shown(), kStartedOver);
  EXPECT_EQ(ChallengePanel(game),
            (Panel{"Challenge 1", "Challenges Completed: 0/" + std::to_string(chain)}));
  for (const game::Challenges& c : game::ChallengeList::Instance->challenges)
    EXPECT_FALSE(c.m_isCompleted || c.m_isActive) << c.m_nameOfChallenge;

  game::ChallengeManager::Instance->SaveChallenge();
  const auto saved = progress_testing::Stored<game::ChallengeData>(game.E());
  ASSERT_TRUE(saved);
  for (const game::SaveChallengeItem& item : saved->challengesList)
    EXPECT_FALSE(item.isCompleted) << "challenge " << item.challengeNumber;

  game.Launch();
  EXPECT_EQ(Shown(), kStartedOver) << "the next start";
}

// A kill after each change the reset makes on the disk: the next start shows all the old progress
// or none of it. Some kills come before the reset has begun, some inside it.
TEST(ResetOfProgressTest, AResetKilledAtAnyStepLeavesTheNextStartWithAllTheProgressOrNone) {
  const testing_support::QuietLog quiet;
  const game::Challenges first = FirstChallenge();
  bool finished = false, sawSeeded = false, sawStartedOver = false;
  for (int changes = 0; changes < 60 && !finished; ++changes) {
    SCOPED_TRACE("killed after " + std::to_string(changes) + " changes");
    ShippedGame game;
    SeedProgress(game, first);
    game.Launch();
    OpenTheResetQuestion(game);
    {
      const testing_support::DyingFileSystem dying(changes);
      PressYes(game);
      game.Quit();
      finished = !dying.Died();
    }
    game.Launch();
    const Progress next = Shown();
    EXPECT_TRUE(next == kSeeded || next == kStartedOver) << next;
    sawSeeded = sawSeeded || next == kSeeded;
    sawStartedOver = sawStartedOver || next == kStartedOver;
  }
  EXPECT_TRUE(finished) << "the reset never ran to its end";
  EXPECT_TRUE(sawSeeded && sawStartedOver);
}

// A reset that cannot begin (a full disk) changes nothing, on disk or on the screen: the question
// closes and the player plays on with everything as it was.
TEST(ResetOfProgressTest, AResetThatCannotBeginChangesNothing) {
  const testing_support::QuietLog quiet;
  const game::Challenges first = FirstChallenge();
  ShippedGame game;
  SeedProgress(game, first);
  game.Launch();
  OpenTheResetQuestion(game);
  {
    testing_support::FaultyFileSystem full(testing_support::FileOp::OpenForWriting, ENOSPC);
    PressYes(game);
    EXPECT_GT(full.Failed(), 0);
  }
  EXPECT_FALSE(game.Visible("HudCanvas/AreYouSurePanel"));
  EXPECT_EQ(Shown(), kSeeded);
  EXPECT_TRUE(game::GliderCatalogue::Instance->gliders[kBoughtGlider].isUnlocked);
  game.Launch();
  EXPECT_EQ(Shown(), kSeeded) << "the next start";
}

}  // namespace
