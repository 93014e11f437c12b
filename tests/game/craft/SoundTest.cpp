/*
 * Covers one-shot playback, lookup of clips by slot and loading of the clip list from data.
 * Callers ask for a sound by fixed index, so the loader refuses a list too short for them, while a
 * lookup outside the list returns null and the caller carries on without the sound.
 */
#include <gtest/gtest.h>

#include "CraftWorld.h"
#include "engine/app/Application.h"
#include "engine/scene/DataError.h"
#include "game/GameRegistration.h"

namespace {

using craft_test::CraftWorld;

TEST(AudioSource, AOneShotPlaysForTheClipLengthOverThePitchInRealTime) {
  testing_support::TestEngine e;
  engine::AudioSource* source = e.World().CreateObject("Source")->AddComponent<engine::AudioSource>();
  source->pitch = 2;
  source->volume = 0.3f;
  EXPECT_FALSE(source->IsPlaying());
  // The clip lasts 0.5 / 2 = 0.25 s. Twelve frames of 0.02 s reach 0.24 s, still playing; two more
  // reach 0.28 s, finished.
  source->PlayOneShot({"blip", 0.5f});
  ASSERT_EQ(testing_support::Played(source).size(), 1u);
  EXPECT_EQ(testing_support::Played(source)[0].clip, "blip");
  EXPECT_EQ(testing_support::Played(source)[0].volume, 0.3f);
  EXPECT_EQ(testing_support::Played(source)[0].pitch, 2.0f);
  engine::Time::SetTimeScale(0);  // a paused game does not stop a playing sound
  e.Frames(12, 0.02f);
  EXPECT_TRUE(source->IsPlaying());
  e.Frames(2, 0.02f);
  EXPECT_FALSE(source->IsPlaying());
  // The time scale is global, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST(SoundFXManager, ASlotBeyondTheListIsSkippedAndTheRestOfTheReactionGoesOn) {
  CraftWorld w;
  // Slots 2 and up are now missing, among them the one for gold. Clip has to check both ends of
  // the range, since -1 is asked for too.
  w.sfx->soundFx.resize(2);  // crash and glide only
  EXPECT_EQ(w.sfx->Clip(2), nullptr);
  EXPECT_EQ(w.sfx->Clip(-1), nullptr);
  ASSERT_NE(w.sfx->Clip(1), nullptr);
  EXPECT_EQ(w.sfx->Clip(1)->name, "glide");
  w.Start();
  // Placed right on the craft's start position, so a single step collects it. The coin must still
  // count although its sound is missing.
  w.Solid("Gold", "Gold", {0, -1.5f}, {0.2f, 0.2f});
  w.Step();
  EXPECT_EQ(w.coins->currentGold, 1);
  EXPECT_TRUE(testing_support::Played(w.sharedSource).empty());
  EXPECT_EQ(w.sharedSource->pitch, 1.0f) << "no pitch is drawn for a sound that does not play";
}

TEST(SoundFXManager, ReadsItsClipsFromDataAndRejectsMalformedOnes) {
  // Templates name their components by string, so the types must be registered before a template
  // is instantiated.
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
    // A new library for each case, as it is moved into that case's engine.
    engine::DataLibrary library;
    library.AddTemplate("Sound", {{"name", "Sound"},
                                  {"components", {{{"type", "SoundFXManager"}, {"soundFx", c.clips}}}}});
    testing_support::TestEngine e(std::move(library));
    const engine::Template* t = e->Library().FindTemplate("Sound");
    if (!c.ok) {
      // The clips are parsed when the template is instantiated, so a bad list shows up here and
      // not when the template is added.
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

}  // namespace
