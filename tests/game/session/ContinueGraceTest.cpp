#include <gtest/gtest.h>

#include "game/craft/CraftWorld.h"
#include "game/session/ContinueTimer.h"

namespace {

using craft_test::CraftWorld;
using HazardTypes = game::Hazard::HazardTypes;

// A craft crashes into a hazard that stays where it is; the continue puts it back under the
// camera, which is where the hazard still stands. The offer's continue gives the craft its grace
// period: the pending hit never becomes a crash and the hazard switches itself off 0.8 s after it
// touched the returned craft. Without the grace period the continued run would end at once.
TEST(ContinueGrace, TheContinuedCraftSurvivesTheHazardItCrashedInto) {
  for (bool grace : {true, false}) {
    CraftWorld w;
    engine::GameObject* offerObject = w.World().CreateObject("Offer");
    offerObject->SetActive(false);
    game::ContinueTimer* offer = offerObject->AddComponent<game::ContinueTimer>();
    w.Start();
    w.Down(0);
    w.Steps(29);
    const engine::Vector3 returnSpot{w.CameraPosition().x, w.CameraPosition().y - 1.5f, 0};
    engine::GameObject* hazard = w.Solid("Spike", "Hazard", (returnSpot + engine::Vector3{0.2f, 0.6f, 0}).XY(), {0.6f, 1.6f},
                                         HazardTypes::Rect);
    w.Steps(3);
    ASSERT_FALSE(w.craft->ActiveSelf()) << grace;
    ASSERT_TRUE(w.destroyed->isDestroyed);

    // The watched advertisement: the offer grants the continue, the craft comes back under the
    // camera, onto the hazard.
    offer->MakeContinue();
    if (!grace) w.ship->SetRespawn(false);
    EXPECT_TRUE(w.session->isContinuing);
    w.craft->GetTransform().SetPosition({w.CameraPosition().x, w.CameraPosition().y - 1.5f, 0});
    w.craft->SetActive(true);
    w.Steps(5);
    ASSERT_TRUE(w.session->hasGameStarted) << "flight resumes 0.05 s after the continue";
    w.destroyed->isDestroyed = false;

    int stepsFlown = 0;
    while (stepsFlown < 100 && w.craft->ActiveSelf()) {
      w.Step();
      ++stepsFlown;
    }
    if (grace) {
      EXPECT_EQ(stepsFlown, 100) << "still flying 2 s after the run resumed";
      EXPECT_FALSE(hazard->ActiveSelf()) << "the hazard that touched the returned craft has switched itself off";
      EXPECT_FALSE(w.destroyed->isDestroyed);
    } else {
      EXPECT_LE(stepsFlown, 3) << "without the grace period the hit of the first step ends the run";
    }
  }
}

}  // namespace
