/*
 * Checks the sound side of the game: how a source plays one-shots, how the sound manager reads and
 * hands out its clips, and which sounds and star speeds the craft's events cause. The craft tests
 * put solids in the craft's way or hold a finger down, step the world, and read the one-shots
 * recorded on a source. Gold, booster and crash use the manager's shared source, whose pitch
 * persists between sounds; the glide sound uses the craft's own.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "game/presentation/CraftSoundWorld.h"
#include "game/session/EventManager.h"
#include "engine/scene/DataError.h"
#include "game/GameRegistration.h"

namespace {

using HazardTypes = game::Hazard::HazardTypes;
using presentation_test::CraftSoundWorld;

using craft_test::kOnTheCraft;
using craft_test::kOverlappingRight;
using craft_test::kSmall;

TEST(AudioSource, AOneShotPlaysForTheClipLengthOverThePitchInRealTime) {
  testing_support::TestEngine e;
  engine::AudioSource* source = e.World().CreateObject("Source")->AddComponent<engine::AudioSource>();
  source->pitch = 2;
  source->volume = 0.3f;
  EXPECT_FALSE(source->IsPlaying());
  source->PlayOneShot({"blip", 0.5f});
  ASSERT_EQ(testing_support::Played(source).size(), 1u);
  EXPECT_EQ(testing_support::Played(source)[0].clip, "blip");
  EXPECT_EQ(testing_support::Played(source)[0].volume, 0.3f);
  EXPECT_EQ(testing_support::Played(source)[0].pitch, 2.0f);
  engine::Time::SetTimeScale(0);  // a paused game does not stop a playing sound
  // At pitch 2 the 0.5 s clip lasts 0.25 s. Twelve frames of 0.02 s make 0.24 s, so it still
  // plays; two more make 0.28 s, so it has ended.
  e.Frames(12, 0.02f);
  EXPECT_TRUE(source->IsPlaying());
  e.Frames(2, 0.02f);
  EXPECT_FALSE(source->IsPlaying());
  // The time scale is global, so leaving it at 0 would stop scaled time in the tests that run
  // afterwards in the same process.
  engine::Time::SetTimeScale(1);
}

TEST(SoundFXManager, ASlotBeyondTheListIsSkippedAndTheRestOfTheReactionGoesOn) {
  CraftSoundWorld w;
  // Cutting the list to two removes slot 2, the gold clip, so the pickup further down has nothing
  // to play. The gold must still be counted.
  w.sfx->soundFx.resize(2);  // crash and glide only
  EXPECT_EQ(w.sfx->Clip(2), nullptr);
  EXPECT_EQ(w.sfx->Clip(-1), nullptr);
  ASSERT_NE(w.sfx->Clip(1), nullptr);
  EXPECT_EQ(w.sfx->Clip(1)->name, "glide");
  w.Start();
  w.Solid("Gold", "Gold", {0, -1.5f}, {0.2f, 0.2f});
  w.Step();
  EXPECT_EQ(w.coins->currentGold, 1);
  EXPECT_TRUE(testing_support::Played(w.sharedSource).empty());
  EXPECT_EQ(w.sharedSource->pitch, 1.0f) << "no pitch is drawn for a sound that does not play";
}

// Each case is put into a template and instantiated, since that is the call expected to throw.
// Besides a list that is too short, an entry without a length, a name that is not a string, an
// unknown key and a value that is not an array are refused.
TEST(SoundFXManager, ReadsItsClipsFromDataAndRejectsMalformedOnes) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  struct Case {
    nlohmann::json clips;
    bool ok;
  };
  const Case cases[] = {
      {nlohmann::json::parse(R"([{"name": "crash", "length": 0.6}, {"name": "glide", "length": 1},
                                  {"name": "gold", "length": 0.2}, {"name": "booster", "length": 0.4}])"), true},
      // Every caller plays a fixed slot: a list that leaves one out is refused, not indexed past.
      {nlohmann::json::parse(R"([{"name": "crash", "length": 0.6}, {"name": "glide", "length": 1}])"), false},
      {nlohmann::json::array(), false},
      {nlohmann::json::parse(R"([{"name": "crash"}])"), false},
      {nlohmann::json::parse(R"([{"name": 3, "length": 1}])"), false},
      {nlohmann::json::parse(R"([{"name": "crash", "length": 1, "loop": true}])"), false},
      {nlohmann::json::parse(R"("crash")"), false},
  };
  for (const Case& c : cases) {
    engine::DataLibrary library;
    library.AddTemplate("Sound", {{"name", "Sound"},
                                  {"components", {{{"type", "SoundFXManager"}, {"soundFx", c.clips}}}}});
    // The library is moved into the engine, so the template has to be looked up in the engine's
    // own library and the local one must not be used any more.
    testing_support::TestEngine e(std::move(library));
    const engine::Template* t = e->Library().FindTemplate("Sound");
    if (!c.ok) {
      EXPECT_THROW(e->Instantiate(*t, {}), engine::DataError) << c.clips.dump();
      continue;
    }
    engine::GameObject* o = e->Instantiate(*t, {});
    const game::SoundFXManager* sfx = o->GetComponent<game::SoundFXManager>();
    ASSERT_EQ(sfx->soundFx.size(), 4u);
    EXPECT_EQ(sfx->soundFx[0].name, "crash");
    EXPECT_EQ(sfx->soundFx[0].length, 0.6f);
    EXPECT_EQ(sfx->soundFx[1].name, "glide");
  }
}

TEST(CraftSounds, GoldSoundsAtHalfVolumeWithAFreshPitchAndTheCrashPlaysAtTheLastPitch) {
  // A fixed seed makes the drawn pitches the same in each run, which keeps the check that the two
  // differ repeatable.
  engine::Random::Seed(11);
  CraftSoundWorld w;
  w.Start();
  w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
  w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
  w.Step();
  EXPECT_EQ(w.coins->currentGold, 2);
  ASSERT_EQ(testing_support::Played(w.sharedSource).size(), 2u);
  for (const auto& p : testing_support::Played(w.sharedSource)) {
    EXPECT_EQ(p.clip, "gold");
    EXPECT_EQ(p.volume, 0.5f);
    EXPECT_GE(p.pitch, 0.6f);
    EXPECT_LE(p.pitch, 1.2f);
  }
  const float lastPitch = testing_support::Played(w.sharedSource)[1].pitch;
  EXPECT_NE(testing_support::Played(w.sharedSource)[0].pitch, lastPitch) << "each pickup draws its own pitch";

  w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Block);
  w.Steps(2);
  ASSERT_EQ(testing_support::Played(w.sharedSource).size(), 3u);
  EXPECT_EQ(testing_support::Played(w.sharedSource)[2].clip, "crash");
  EXPECT_EQ(testing_support::Played(w.sharedSource)[2].volume, 1.0f);
  EXPECT_EQ(testing_support::Played(w.sharedSource)[2].pitch, lastPitch);
  EXPECT_EQ(w.sharedSource->pitch, lastPitch) << "the pitch stays on the shared source";
}

TEST(CraftSounds, ABoosterSoundsAtEightTenthsOnTheSharedSource) {
  CraftSoundWorld w;
  w.Start();
  w.Solid("Booster", "GliderBooster", kOnTheCraft, kSmall);
  w.Step();
  // The zone must really have been enabled; otherwise a missing sound could simply mean that the
  // booster was not touched.
  ASSERT_TRUE(w.zone->gliderZoneEnabled);
  ASSERT_EQ(testing_support::Played(w.sharedSource).size(), 1u);
  EXPECT_EQ(testing_support::Played(w.sharedSource)[0].clip, "booster");
  EXPECT_EQ(testing_support::Played(w.sharedSource)[0].volume, 0.8f);
}

TEST(CraftSounds, TheHoldPlaysTheGlideSoundOnTheCraftsSourceAgainAndAgainAndSpeedsTheStars) {
  CraftSoundWorld w;
  w.Start();
  w.Down(0);
  ASSERT_EQ(testing_support::Played(w.shipAudio).size(), 1u);
  EXPECT_EQ(testing_support::Played(w.shipAudio)[0].clip, "glide");
  EXPECT_TRUE(testing_support::Played(w.sharedSource).empty()) << "the glide sound plays on the craft's own source";
  EXPECT_EQ(w.starEmitter->startSpeed, 8.0f);

  w.Steps(5);
  EXPECT_EQ(testing_support::Played(w.shipAudio).size(), 1u) << "not again while it plays";
  w.Steps(15);  // the 0.3 s clip has finished
  // Twenty steps after the touch there is one replay and no more, so a new glide sound starts only
  // after the previous one has finished.
  EXPECT_EQ(testing_support::Played(w.shipAudio).size(), 2u);
  w.Up();
  w.Steps(30);
  EXPECT_EQ(testing_support::Played(w.shipAudio).size(), 2u) << "a lifted finger plays nothing";
}

TEST(CraftSounds, WithoutAFingerTheStarsKeepTheirSpeed) {
  CraftSoundWorld w;
  w.starEmitter->startSpeed = 3;
  w.Start();
  w.Steps(5);
  EXPECT_EQ(w.starEmitter->startSpeed, 3.0f);
}

// A second sound manager or star field hears nothing, and one destroyed leaves the hub: nothing
// plays twice, and nothing is called on a manager that is gone.
TEST(CraftSounds, OnlyTheRegisteredManagersAnswerUntilTheyAreDestroyed) {
  using game::EventManager;
  // The hub's lists are static and may already hold other subscribers, so the counts are compared
  // with these starting values, not with zero.
  const std::size_t held = EventManager::OnFingerHeld.Count();
  const std::size_t pieces = EventManager::OnGoldCollected.Count();
  {
    CraftSoundWorld w;
    engine::GameObject* second = w.World().CreateObject("SecondSound");
    second->AddComponent<engine::AudioSource>();
    second->AddComponent<game::SoundFXManager>()->soundFx = w.sfx->soundFx;
    w.World().CreateObject("SecondStars")->AddComponent<game::FallingStars>();
    w.Step();
    // Two sound managers and two star fields exist now, yet only one of each may be subscribed, so
    // the count rises by 2 and not by 4.
    EXPECT_EQ(EventManager::OnFingerHeld.Count(), held + 2) << "the sound manager and the stars";
    w.Start();
    w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
    w.Step();
    EXPECT_EQ(testing_support::Played(w.sharedSource).size(), 1u);

    engine::Destroy(&w.sfx->GetGameObject());
    engine::Destroy(&w.stars->GetGameObject());
    w.Step();
    EXPECT_EQ(EventManager::OnFingerHeld.Count(), held);
    w.Down(0);  // raises with nobody left to answer
  }
  EXPECT_EQ(EventManager::OnGoldCollected.Count(), pieces) << "the account left with its screen";
}

}  // namespace
