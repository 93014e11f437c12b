/*
 * Runs the advertising adapter inside a loaded screen against the simulated service, in modes that
 * succeed, fail to load or fail to start. Make builds the world, frames then move simulated time
 * on until the service answers, and the tests read the adapter's flags, the service's request list
 * and the error log. Several tests turn on timing: a request is answered only some frames later,
 * when its adapter may already be gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/shared/BuildSettings.h"
#include "game/ads/AdManager.h"
#include "support/../game/ScreenWorld.h"

namespace {

using engine::SimulatedAdService;
using testing_support::ScreenWorld;

nlohmann::json Adapter(const char* name = "Ads") { return {{"name", name}, {"components", {{{"type", "AdManager"}}}}}; }

class AdManagerTest : public ::testing::Test {
 protected:
  void Make(SimulatedAdService::Mode mode = SimulatedAdService::Mode::Ok, nlohmann::json objects = nlohmann::json::array({Adapter()})) {
    world_ = std::make_unique<ScreenWorld>(std::vector<ScreenWorld::Screen>{{"Game", std::move(objects)}}, mode);
    // Drops what was logged while the world was built, so that tests can compare the whole list.
    // It must follow the construction; a failed initialisation is answered in a later frame and is
    // still seen.
    engine::Log::ClearErrorLines();
  }
  const SimulatedAdService& Service() {
    // The cast is to a reference, so a service of another type throws instead of yielding null.
    return dynamic_cast<const SimulatedAdService&>(*world_->Engine().GetAdService());
  }
  game::AdManager& Ads() { return *game::AdManager::Instance; }
  std::unique_ptr<ScreenWorld> world_;
};

TEST_F(AdManagerTest, InitialisesOnCreationAndLoadsBothPlacementsOnItsFirstFrame) {
  Make();
  EXPECT_EQ(Ads().gameId, game::BuildSettings::AdsAndroidGameId()) << "not iOS: the other identifier";
  EXPECT_EQ(Service().Requests(), (std::vector<std::string>{"initialize " + Ads().gameId + " test"}));
  world_->Frames(1);
  EXPECT_EQ(Service().Requests().size(), 3u);
  EXPECT_EQ(Service().Requests()[1], "load video");
  EXPECT_EQ(Service().Requests()[2], "load rewardedVideo");
  EXPECT_FALSE(Ads().hasRewardedLoaded);
  // Together with the frame above this is just over half a second, by which time the simulated
  // load has been answered.
  world_->Seconds(0.55);
  EXPECT_TRUE(Ads().hasRewardedLoaded);
  EXPECT_FALSE(Ads().hasWatched);
}

TEST_F(AdManagerTest, OnlyTheExactRewardedPlacementCounts) {
  Make();
  // Calls the callbacks directly, without waiting for the service. The names differ from
  // "rewardedVideo" in whole or only in case, and neither kind may set the flag.
  Ads().OnAdsAdLoaded("video");
  Ads().OnAdsAdLoaded("RewardedVideo");
  Ads().OnAdsAdLoaded("rewardedvideo");
  EXPECT_FALSE(Ads().hasRewardedLoaded);
  Ads().OnAdsShowComplete("video", engine::AdsShowCompletionState::Completed);
  Ads().OnAdsShowComplete("rewardedVideo", engine::AdsShowCompletionState::Skipped);
  Ads().OnAdsShowComplete("rewardedVideo", engine::AdsShowCompletionState::Unknown);
  EXPECT_FALSE(Ads().hasWatched);
  EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(AdManagerTest, EachWatchedAdvertisementIsFollowedByTheNextLoad) {
  Make();
  world_->Seconds(0.6);
  for (int viewing = 1; viewing <= 2; ++viewing) {
    ASSERT_TRUE(Ads().hasRewardedLoaded) << viewing;
    Ads().ShowRewardBasedVideo();
    // Long enough for the advertisement to play to its end, but not for the load requested after
    // it to finish.
    world_->Seconds(5.1);
    EXPECT_TRUE(Ads().hasWatched) << viewing;
    EXPECT_FALSE(Ads().hasRewardedLoaded) << viewing << ": the next one is still loading";
    EXPECT_EQ(Service().Requests().back(), "load rewardedVideo");
    // Lets that load finish, which the assertion at the top of the second round depends on.
    world_->Seconds(0.5);
  }
  // A normal viewing also adds "Ad show" to the error lines, so two viewings leave exactly two
  // entries.
  EXPECT_EQ(engine::Log::ErrorLines(), (std::vector<std::string>{"Ad show", "Ad show"}));
}

TEST_F(AdManagerTest, FailuresAreLoggedInFullAndChangeNoFlag) {
  Make(SimulatedAdService::Mode::FailLoad);
  world_->Seconds(0.6);
  // Both loads have failed by now, so showing is refused as NotReady and adds the third line,
  // after the two load errors.
  Ads().ShowRewardBasedVideo();
  world_->Frames(1);
  EXPECT_FALSE(Ads().hasRewardedLoaded);
  EXPECT_FALSE(Ads().hasWatched);
  EXPECT_EQ(engine::Log::ErrorLines(),
            (std::vector<std::string>{
                "Error loading Ad Unit: video - NoFill - no advertisement to fill the placement",
                "Error loading Ad Unit: rewardedVideo - NoFill - no advertisement to fill the placement",
                "Error showing Ad Unit rewardedVideo: NotReady - nothing is loaded for the placement"}));
}

TEST_F(AdManagerTest, AFailedInitialisationIsLogged) {
  Make(SimulatedAdService::Mode::FailInit);
  world_->Seconds(0.2);
  ASSERT_FALSE(engine::Log::ErrorLines().empty());
  EXPECT_EQ(engine::Log::ErrorLines()[0],
            "Advertising service initialisation failed: InternalError - the simulated service refuses to start");
}

TEST_F(AdManagerTest, ASecondAdapterRemovesItselfAndItsInitialisationAnswersTheFirst) {
  // Both adapters sit in one screen and both ask the service to initialise, hence the count of two
  // below. The second then goes together with its object, so only the first is left to request
  // loads.
  Make(SimulatedAdService::Mode::Ok, nlohmann::json::array({Adapter("Ads"), Adapter("MoreAds")}));
  world_->Frames(1);
  EXPECT_EQ(world_->Find("MoreAds"), nullptr);
  EXPECT_EQ(&Ads().GetGameObject(), world_->Find("Ads"));
  const auto& requests = Service().Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "initialize " + Ads().gameId + " test"), 2);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "load rewardedVideo"), 1) << "only the live adapter loads";
  world_->Seconds(1);  // every callback has arrived, none at the removed adapter
  EXPECT_TRUE(Ads().hasRewardedLoaded);
}

TEST_F(AdManagerTest, AnUnloadedScreenLeavesNoCallbackBehind) {
  Make();
  world_->Frames(1);
  // One frame has passed, so the loads are requested but not yet answered. The flag read at the
  // end belongs to the new adapter, which makes its own requests.
  world_->Engine().LoadNow("Game");  // the old adapter goes with its screen while its loads are owed
  world_->Seconds(1);
  EXPECT_TRUE(Ads().hasRewardedLoaded);
}

TEST(AdManagerWithoutService, TheAdapterRemovesItselfSoTheScreenHasNone) {
  // With no mode given, ScreenWorld installs no service. Here only the component is removed and
  // the object remains, unlike the second adapter above, whose object disappears as well.
  ScreenWorld world({{"Game", nlohmann::json::array({Adapter()})}}, std::nullopt);
  world.Frames(1);
  EXPECT_FALSE(game::AdManager::Instance);
  ASSERT_NE(world.Find("Ads"), nullptr) << "its object stays";
  EXPECT_EQ(world.Find("Ads")->GetComponent<game::AdManager>(), nullptr);
}

}  // namespace
