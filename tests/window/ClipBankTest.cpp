#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ClipSynth.h"
#include "engine/platform/sdl/SdlClipBank.h"

namespace {

using engine::ClipRecipe;
using engine::ClipVoice;

// The mixer on SDL's dummy audio driver, which consumes sound in real time like a device.
class ClipBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver while the audio subsystem starts, so this must come first; the 1
    // overrides a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(48000, AUDIO_S16SYS, DeviceChannels(), 1024), 0) << Mix_GetError();
    // The opened device may differ from the one asked for, so the tests measure with these values
    // and not with the requested ones.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
  }
  // SetUp calls this after construction, so a derived fixture's override takes effect.
  virtual int DeviceChannels() const { return 2; }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Builds the recipes anew on each call, so a test can take a second, equal set to compare with.
  static std::vector<ClipRecipe> Recipes() {
    ClipRecipe beep;
    beep.name = "beep";
    ClipVoice v;
    v.duration = 0.25f;
    v.envelope = {0, 0, 1, 0};
    beep.voices.push_back(v);
    // Copied from the finished beep, so the two differ only in name, music flag and duration.
    ClipRecipe tune = beep;
    tune.name = "tune";
    tune.music = true;
    tune.voices[0].duration = 3;
    return {beep, tune};
  }
  // Seconds of sound in a chunk of the device's format.
  double Seconds(const Mix_Chunk* c) const {
    // The divisor is bytes per second: 48000 Hz, 2 channels and 16 bits give 192000, so a quarter
    // second is 48000 bytes.
    return static_cast<double>(c->alen) / (frequency_ * channels_ * SDL_AUDIO_BITSIZE(format_) / 8);
  }

  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
};

// Chunks are compared by pointer: equal pointers show that a request was answered with a copy
// already made.
TEST_F(ClipBankTest, EffectsAreReadyAtOnceInTheDevicesFormatAndPitchedByResampling) {
  engine::SdlClipBank bank(Recipes());
  Mix_Chunk* beep = bank.Effect("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_NEAR(Seconds(beep), 0.25, 0.001);
  EXPECT_EQ(bank.Effect("beep", 1.0f), beep) << "one copy per pitch";
  Mix_Chunk* high = bank.Effect("beep", 2);
  ASSERT_NE(high, nullptr);
  EXPECT_NE(high, beep);
  EXPECT_NEAR(Seconds(high), 0.125, 0.001) << "twice the pitch, half the length";
  EXPECT_EQ(bank.Effect("beep", 2.004f), high) << "pitches a hundredth apart share a copy";
  EXPECT_NEAR(Seconds(bank.Effect("beep", 0.5f)), 0.5, 0.001);
  // NaN is unequal even to itself and so useless as a pitch to look up; the clip's own pitch must
  // come back instead.
  EXPECT_EQ(bank.Effect("beep", NAN), beep);

  EXPECT_EQ(bank.Effect("missing"), nullptr);
  EXPECT_EQ(bank.Effect("tune"), nullptr) << "music is not an effect";
  EXPECT_TRUE(bank.IsMusic("tune"));
  EXPECT_FALSE(bank.IsMusic("beep"));

  const int channel = Mix_PlayChannel(-1, beep, 0);
  ASSERT_GE(channel, 0) << Mix_GetError();
  EXPECT_TRUE(Mix_Playing(channel));
  Mix_HaltChannel(-1);
}

// No effect is synthesised while the bank is made (that held up the first frame), nor before it is
// first played (an effect never played would only take memory): asking for one makes that one alone;
// music is never an effect to make.
TEST_F(ClipBankTest, EffectsAreMadeOnlyWhenFirstPlayed) {
  std::vector<ClipRecipe> recipes = Recipes();
  for (const char* name : {"chirp", "thud"}) {
    ClipRecipe more = recipes.front();
    more.name = name;
    recipes.push_back(more);
  }
  engine::SdlClipBank bank(recipes);
  EXPECT_EQ(bank.EffectsToMake(), 3u);
  ASSERT_NE(bank.Effect("thud"), nullptr);
  EXPECT_EQ(bank.EffectsToMake(), 2u) << "only the effect played is made";
  ASSERT_NE(bank.Effect("thud"), nullptr);
  EXPECT_EQ(bank.EffectsToMake(), 2u) << "playing it again makes nothing more";
  for (const char* name : {"beep", "chirp", "thud"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(bank.Effect(name), nullptr);
    EXPECT_NEAR(Seconds(bank.Effect(name)), 0.25, 0.001);
  }
}

TEST_F(ClipBankTest, ARandomPitchKeepsAFewCopiesAndNeverCutsOneThatPlays) {
  engine::SdlClipBank bank(Recipes());
  const std::size_t most = engine::SdlClipBank::MaxPitchedCopies;
  Mix_Chunk* playing = bank.Effect("beep", 0.6f);
  ASSERT_NE(playing, nullptr);
  // Looped, so it is still playing however slowly the copies below are made (a sanitised build on a
  // loaded machine takes longer than the clip lasts).
  const int channel = Mix_PlayChannel(-1, playing, -1);
  ASSERT_GE(channel, 0) << Mix_GetError();
  for (int hundredths = 61; hundredths <= 120; ++hundredths) {
    ASSERT_NE(bank.Effect("beep", static_cast<float>(hundredths) / 100), nullptr) << hundredths;
    EXPECT_LE(bank.Copies("beep"), most) << "after pitch " << hundredths;
  }
  EXPECT_TRUE(Mix_Playing(channel)) << "the copy that plays is kept, and plays on";
  EXPECT_EQ(Mix_GetChunk(channel), playing);
  Mix_HaltChannel(-1);

  // The most recently asked-for copies are the ones kept.
  Mix_Chunk* recent = bank.Effect("beep", 1.2f);
  EXPECT_EQ(bank.Effect("beep", 1.19f), bank.Effect("beep", 1.19f));
  EXPECT_EQ(bank.Effect("beep", 1.2f), recent);
  EXPECT_EQ(bank.Copies("missing"), 0u);
}

// A mono device in the synthesis format, as the game opens it.
class MonoClipBankTest : public ClipBankTest {
 protected:
  int DeviceChannels() const override { return 1; }
};

// With one channel and 16-bit samples the device's format is that of the synthesiser, so the chunk
// can be compared byte for byte with a clip made separately.
TEST_F(MonoClipBankTest, AnEffectPlaysItsSynthesisedSamplesAndPitchedCopiesStillResample) {
  ASSERT_EQ(channels_, 1);
  ASSERT_EQ(format_, AUDIO_S16SYS);
  engine::SdlClipBank bank(Recipes());
  Mix_Chunk* beep = bank.Effect("beep");
  ASSERT_NE(beep, nullptr);
  const engine::PcmClip made = engine::ClipSynth::Synthesize(Recipes()[0], frequency_);
  // Two bytes a sample: a quarter second at 48000 Hz is 12000 samples, or 24000 bytes.
  ASSERT_EQ(beep->alen, made.samples.size() * 2);
  EXPECT_EQ(std::memcmp(beep->abuf, made.samples.data(), beep->alen), 0) << "the synthesised samples, unchanged";

  Mix_Chunk* high = bank.Effect("beep", 2);
  ASSERT_NE(high, nullptr);
  EXPECT_NEAR(Seconds(high), 0.125, 0.001);
  // The pitched copy is about half as long, so its length keeps the comparison inside both
  // buffers.
  EXPECT_NE(std::memcmp(high->abuf, beep->abuf, high->alen), 0) << "a resampled copy, not the samples themselves";
  // Dropping pitched copies never frees the samples the own-pitch chunk plays.
  for (int hundredths = 60; hundredths <= 120; ++hundredths) bank.Effect("beep", static_cast<float>(hundredths) / 100);
  Mix_Chunk* again = bank.Effect("beep");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->alen, made.samples.size() * 2);
  EXPECT_EQ(std::memcmp(again->abuf, made.samples.data(), again->alen), 0);
  const int channel = Mix_PlayChannel(-1, again, 0);
  ASSERT_GE(channel, 0) << Mix_GetError();
  EXPECT_TRUE(Mix_Playing(channel));
  Mix_HaltChannel(-1);
}

TEST_F(ClipBankTest, MusicIsReadyAtOnceAndPlaysAtTheMusicVolume) {
  engine::SdlClipBank bank(Recipes());
  Mix_Music* tune = bank.Music("tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_EQ(bank.Music("tune"), tune);
  EXPECT_EQ(bank.Music("beep"), nullptr);
  ASSERT_EQ(Mix_PlayMusic(tune, 0), 0) << Mix_GetError();
  EXPECT_TRUE(Mix_PlayingMusic());
  Mix_VolumeMusic(32);
  // A negative volume changes nothing and only returns the current one.
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  EXPECT_NEAR(Mix_MusicDuration(tune), 3.0, 0.01);
}

TEST_F(ClipBankTest, TheGamesRecipesAllBecomeSounds) {
  // If the file can't be opened the parser gets empty input and throws, which fails the test.
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  engine::SdlClipBank bank(engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"));
  // A pitch other than 1 takes each effect through resampling as well as synthesis.
  for (const char* effect : {"crash", "glide", "gold", "booster"}) EXPECT_NE(bank.Effect(effect, 1.1f), nullptr) << effect;
  ASSERT_NE(bank.Music("theme"), nullptr);
  EXPECT_GT(Mix_MusicDuration(bank.Music("theme")), 30);
}

// A clip in the screens and templates is an object of a name and a length; each must have a
// recipe, or the sound it stands for is never heard (the music once went unheard so: the screens
// named it "theme", the recipe "music").
void CollectClipNames(const nlohmann::json& j, std::set<std::string>& names) {
  // The object must have exactly these two members: {"name": "gold", "length": 0.5} counts, but
  // one with a third key is passed over and only its contents are searched.
  if (j.is_object() && j.size() == 2 && j.contains("name") && j["name"].is_string() && j.contains("length") &&
      j["length"].is_number())
    names.insert(j["name"].get<std::string>());
  // Iterating an object yields its values, so arrays and objects are walked alike, and plain
  // values end the recursion.
  if (j.is_structured())
    for (const auto& item : j) CollectClipNames(item, names);
}

TEST_F(ClipBankTest, EveryClipTheScreensAndTemplatesNameHasARecipe) {
  std::set<std::string> named;
  for (const char* folder : {"screens", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(UPDRAFT_DATA_DIR) + "/" + folder))
      if (entry.path().extension() == ".json") {
        std::ifstream in(entry.path());
        CollectClipNames(nlohmann::json::parse(in), named);
      }
  // Without this an empty set would let the loop below pass having checked nothing.
  ASSERT_FALSE(named.empty()) << "the screens name the game's sounds";
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  engine::SdlClipBank bank(engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"));
  for (const std::string& name : named) EXPECT_TRUE(bank.Has(name)) << name << " has no recipe in data/audio/clips.json";
}

}  // namespace
