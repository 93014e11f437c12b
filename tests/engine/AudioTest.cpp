/*
 * Checks how a source replaces and mixes sounds, which engine's output receives them, and how the
 * silent output keeps its record. Nothing has to be heard: the tests play short made-up clips,
 * move time on through Frames and read the playings back. Creating or destroying a TestEngine
 * changes the current output, so the order of engine lifetimes matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace {

TEST(AudioSource, PlayTakesThePlaceOfTheSoundAndAOneShotMixesOverIt) {
  testing_support::TestEngine e;
  auto* source = e.World().CreateObject("Source")->AddComponent<engine::AudioSource>();
  source->PlayOneShot({"long", 1.0f});
  source->Play({"short", 0.1f});
  // Ten frames of 0.02 s are 0.2 s, past the end of the 0.1 s clip but well inside the 1 s one, so
  // IsPlaying tells which of the two is sounding.
  e.Frames(10, 0.02f);
  EXPECT_FALSE(source->IsPlaying()) << "the long sound was replaced";
  source->Play({"long", 1.0f});
  source->PlayOneShot({"short", 0.1f});
  e.Frames(10, 0.02f);
  EXPECT_TRUE(source->IsPlaying()) << "the one-shot left the long sound playing";
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  // Four calls give four entries: neither Stop nor a sound's end adds or removes one.
  const auto played = testing_support::Played(source);
  ASSERT_EQ(played.size(), 4u);
  EXPECT_TRUE(played[0].oneShot);
  EXPECT_FALSE(played[1].oneShot);
  EXPECT_EQ(played[1].clip, "short");
}

TEST(AudioSource, APitchOfZeroRecordsThePlayingButNeverPlays) {
  testing_support::TestEngine e;
  auto* source = e.World().CreateObject("Source")->AddComponent<engine::AudioSource>();
  source->pitch = 0;
  source->PlayOneShot({"blip", 0.5f});
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(testing_support::Played(source).size(), 1u);
}

TEST(AudioOutput, SourcesPlayThroughTheCurrentEnginesOutput) {
  testing_support::TestEngine outer;
  auto* source = outer.World().CreateObject("Source")->AddComponent<engine::AudioSource>();
  EXPECT_EQ(&engine::AudioOutput::Current(), &outer->Audio());
  {
    testing_support::TestEngine inner;
    EXPECT_EQ(&engine::AudioOutput::Current(), &inner->Audio());
  }
  EXPECT_EQ(&engine::AudioOutput::Current(), &outer->Audio()) << "the earlier engine's output comes back";

  auto replacement = std::make_unique<engine::SilentAudio>();
  // Ownership moves to the engine below, so this plain pointer is read only until SetAudio puts
  // another output in its place.
  const engine::SilentAudio* own = replacement.get();
  outer->SetAudio(std::move(replacement));
  // The source was made before the swap and must still reach the new output, so it cannot hold on
  // to the one it started with.
  source->PlayOneShot({"blip", 0.5f});
  ASSERT_EQ(own->Played().size(), 1u);
  EXPECT_EQ(own->Played()[0].source, source->Id());
  outer->SetAudio(nullptr);
  EXPECT_NE(dynamic_cast<engine::SilentAudio*>(&outer->Audio()), nullptr) << "no output means a silent one";
}

}  // namespace

namespace {

TEST(SilentAudio, KeepsOnlyTheMostRecentPlayingsOldestFirst) {
  // Below, at and past the bound: the record is a ring, so its start moves once it is full.
  for (const std::size_t total : {std::size_t{3}, engine::SilentAudio::kMaxKept, engine::SilentAudio::kMaxKept + 10,
                                  3 * engine::SilentAudio::kMaxKept + 7}) {
    SCOPED_TRACE(total);
    engine::SilentAudio audio;
    // Two sources taking turns, and clip names too long to be kept inside a string.
    const engine::ComponentId a{1, 1}, b{2, 2};
    // The index goes into both the clip name and the volume, so an entry shows which playing it
    // was and whether its fields stayed together.
    for (std::size_t i = 0; i < total; ++i)
      audio.Play(i % 2 ? b : a, engine::AudioClip{"a-clip-with-a-long-name-" + std::to_string(i), 0.1f},
                 static_cast<float>(i), 1.0f, true);
    const auto played = audio.Played();
    const std::size_t kept = std::min(total, engine::SilentAudio::kMaxKept);
    ASSERT_EQ(played.size(), kept);
    // The oldest playing still kept: a total of kMaxKept + 10 gives 10, so entry 0 is clip 10,
    // while a total of 3 drops nothing and gives 0.
    const std::size_t first = total - kept;
    for (std::size_t k = 0; k < kept; ++k) {
      ASSERT_EQ(played[k].clip, "a-clip-with-a-long-name-" + std::to_string(first + k)) << k;
      ASSERT_EQ(played[k].volume, static_cast<float>(first + k)) << k;
    }
    const auto byB = audio.PlayedBy(b);
    ASSERT_FALSE(byB.empty());
    for (const auto& p : byB) EXPECT_EQ(p.source, b);
    // Both sources share one bound, so their separate lists must add up to the whole record.
    EXPECT_EQ(byB.size() + audio.PlayedBy(a).size(), kept);
  }
}
}  // namespace
