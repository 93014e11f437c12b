/*
 * Checks that an `SDL_RWops` made from a clip stream behaves like a WAV file held in memory. The
 * first test builds the expected bytes with `WholeFile` and compares sizes, reads and seeks
 * against them. The other two hand the stream to SDL_mixer on the dummy audio driver and check its
 * duration and that playback moves forward. Each of these opens and closes the audio device
 * itself, so the tests share nothing but `kRate`, `Chord` and the process environment.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ComposedStream.h"

#include "engine/audio/ClipStream.h"
#include "engine/audio/ClipSynth.h"
#include "engine/platform/sdl/StreamedWave.h"

namespace {

using engine::ClipRecipe;
using engine::ClipVoice;

constexpr int kRate = 22050;

// The voices start at 330/4000 = 0.0825 s, 0.10375 s and 0.12375 s and last 0.4 s each, so they
// overlap and the last ends at about 0.524 s. Each call builds an equal recipe, which lets the
// expected bytes and the stream be made independently.
ClipRecipe Chord() {
  ClipRecipe r;
  r.name = "chord";
  for (float hz : {330.0f, 415.0f, 495.0f}) {
    ClipVoice v;
    v.frequency = v.endFrequency = hz;
    v.duration = 0.4f;
    v.start = hz / 4000;
    r.voices.push_back(v);
  }
  return r;
}

// What a WAV file of the chord holds, written out whole.
std::vector<std::uint8_t> WholeFile(const ClipRecipe& recipe) {
  const std::vector<std::int16_t> samples = engine::ClipSynth::Synthesize(recipe, kRate).samples;
  // Appends the low `bytes` bytes of `v`, lowest first, as WAV requires on any host: 22050
  // (0x5622) in 4 bytes becomes 22 56 00 00.
  auto le = [](std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> f = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte start: the header is 44 bytes, so 44 - 8 = 36 plus the
  // samples.
  le(f, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) f.push_back(static_cast<std::uint8_t>(c));
  le(f, 16, 4);
  // Format 1 is uncompressed PCM, followed by one channel; 16-bit mono makes 2 bytes a frame and
  // 22050 * 2 = 44100 bytes a second below.
  le(f, 1, 2);
  le(f, 1, 2);
  le(f, kRate, 4);
  le(f, kRate * 2, 4);
  le(f, 2, 2);
  le(f, 16, 2);
  for (char c : std::string("data")) f.push_back(static_cast<std::uint8_t>(c));
  le(f, data, 4);
  for (std::int16_t s : samples) le(f, static_cast<std::uint16_t>(s), 2);
  return f;
}

TEST(StreamedWaveTest, ReadsAndSeeksLikeTheWholeFileInMemory) {
  const std::vector<std::uint8_t> whole = WholeFile(Chord());
  SDL_RWops* rw = engine::StreamedWave::Open(engine::ClipStream(Chord(), kRate));
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(whole.size()));

  // Reads of odd sizes cross the header's end and split samples; a seek back and one past the
  // samples, as a WAV reader looking for chunks does, change nothing.
  std::vector<std::uint8_t> got;
  std::uint8_t buffer[9001];
  // The reads end at bytes 7, 47, 48 and 9049. The second crosses the 44-byte header and stops
  // inside a sample, and the last stops inside one too. `buffer` has to hold the largest of them.
  for (std::size_t n : {std::size_t{7}, std::size_t{40}, std::size_t{1}, std::size_t{9001}}) {
    const std::size_t read = SDL_RWread(rw, buffer, 1, n);
    ASSERT_EQ(read, n);
    got.insert(got.end(), buffer, buffer + read);
  }
  EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), static_cast<Sint64>(whole.size()));
  EXPECT_EQ(SDL_RWread(rw, buffer, 1, 10), 0u) << "nothing past the end";
  // Goes back to where the first reads stopped, so that the loop below appends the rest without a
  // gap; it ends on the first read that returns 0.
  EXPECT_EQ(SDL_RWseek(rw, static_cast<Sint64>(got.size()), RW_SEEK_SET), static_cast<Sint64>(got.size()));
  while (std::size_t read = SDL_RWread(rw, buffer, 1, 4097)) got.insert(got.end(), buffer, buffer + read);
  EXPECT_TRUE(got == whole);

  // Objects are read whole: 3-byte objects from a file of odd remaining length stop short.
  ASSERT_EQ(SDL_RWseek(rw, -8, RW_SEEK_END), static_cast<Sint64>(whole.size() - 8));
  // 8 bytes are left, so only two of the five 3-byte objects fit; the position moves by 6 and
  // leaves 2 bytes unread.
  EXPECT_EQ(SDL_RWread(rw, buffer, 3, 5), 2u);
  EXPECT_EQ(SDL_RWtell(rw), static_cast<Sint64>(whole.size() - 2));
  ASSERT_EQ(SDL_RWseek(rw, 100, RW_SEEK_SET), 100);
  ASSERT_EQ(SDL_RWread(rw, buffer, 2, 3), 3u);
  EXPECT_TRUE(std::equal(buffer, buffer + 6, whole.begin() + 100)) << "a seek back reads the same bytes again";
  EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0) << "no seek before the start";
  EXPECT_EQ(SDL_RWwrite(rw, buffer, 1, 1), 0u) << "read-only";
  EXPECT_EQ(SDL_RWclose(rw), 0);
}

TEST(StreamedWaveTest, TheMusicPlayerOpensAndPlaysIt) {
  // SDL picks its audio driver when the subsystem starts, so this must come before
  // `SDL_InitSubSystem`; the dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  // The final 1 hands the `SDL_RWops` to the mixer, which closes it, so the test must not close it
  // as well.
  Mix_Music* music = Mix_LoadMUS_RW(engine::StreamedWave::Open(engine::ClipStream(Chord(), kRate)), 1);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_NEAR(Mix_MusicDuration(music), engine::ClipSynth::Length(Chord()), 0.01);
  ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
  EXPECT_TRUE(Mix_PlayingMusic());
  // 100 ms is about 2205 frames at this rate, roughly two of the 1024-frame buffers opened above.
  SDL_Delay(100);
  EXPECT_GT(Mix_GetMusicPosition(music), 0.0) << "the player has read into the samples";
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The game's composed music, hours long, is a file the music player takes and plays from its start.
TEST(StreamedWaveTest, TheMusicPlayerPlaysTheGamesComposedPiece) {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  ClipRecipe theme;
  // Without a clip named "theme", `theme` keeps its default value and the assertion below stops
  // the test before `composition` is dereferenced. If several had the name, the last would count.
  for (ClipRecipe& r : engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"))
    if (r.name == "theme") theme = r;
  ASSERT_TRUE(theme.composition) << "the theme is composed as it plays";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  Mix_Music* music = Mix_LoadMUS_RW(engine::StreamedWave::Open(std::make_unique<engine::ComposedStream>(theme, kRate)), 1);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_NEAR(Mix_MusicDuration(music), theme.composition->minutes * 60.0, 1.0);
  ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
  SDL_Delay(100);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_GT(Mix_GetMusicPosition(music), 0.0) << "the player has read into the samples";
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
