#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/render/Display.h"
#include "support/TempDir.h"

namespace {

// SDL's event queue without a display: events are pushed by hand and read back as the game's.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // SDL copies the event into its queue, so a caller may change its own copy and push it again. A
  // result of 1 means queued; 0 would mean an event filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which to fill.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
};

TEST_F(SdlEventsTest, TheLeftButtonAndEscapeBecomeThePointerAndTheBackKeyInScreenUnits) {
  engine::Display display({720, 1280});
  // At 720 x 640 pixels the 720 x 1280 screen is shown at half size, 360 pixels wide with a bar of
  // 180 on each side. With 2 pixels a point, the mouse at (180, 160) is pixel (360, 320), which
  // gives (360 - 180) / 0.5 = 360 and 320 / 0.5 = 640. Point 90 is pixel 180, the bar's inner
  // edge, so x is 0.
  display.SetOutput(720, 640, 2);  // a 360 x 320 point window: bars at the sides
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 180, 160));
  Push(Mouse(SDL_MOUSEMOTION, 90, 0));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 180, 160, SDL_BUTTON_RIGHT));
  Push(Mouse(SDL_MOUSEBUTTONUP, 180, 160));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  key.key.repeat = 1;
  Push(key);  // a held key repeats, the back key does not

  engine::SdlEvents events;
  engine::PlatformEvents out;
  events.Poll(display, out);
  using Kind = engine::InputEvent::Kind;
  // Six events went in; the right button and the repeated Escape leave nothing behind.
  ASSERT_EQ(out.input.size(), 4u);
  EXPECT_EQ(out.input[0].kind, Kind::PointerDown);
  EXPECT_NEAR(out.input[0].position.x, 360, 1e-3f);
  EXPECT_NEAR(out.input[0].position.y, 640, 1e-3f);
  EXPECT_EQ(out.input[1].kind, Kind::PointerMove);
  EXPECT_NEAR(out.input[1].position.x, 0, 1e-3f) << "the left bar's edge is the screen's left edge";
  EXPECT_EQ(out.input[2].kind, Kind::PointerUp);
  EXPECT_EQ(out.input[3].kind, Kind::Back);
  EXPECT_FALSE(out.quit);
}

TEST_F(SdlEventsTest, FocusChangesAreReportedOnceAndClosingAsksToQuit) {
  const engine::Display display;
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  engine::SdlEvents events;
  engine::PlatformEvents out;
  Push(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // already focused: nothing to say
  events.Poll(display, out);
  EXPECT_EQ(out.focus, engine::PlatformEvents::Focus::Unchanged);
  Push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  // Two losses in one poll still end as a single Lost.
  Push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  events.Poll(display, out);
  EXPECT_EQ(out.focus, engine::PlatformEvents::Focus::Lost);
  out.Clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Push(quit);
  events.Poll(display, out);
  EXPECT_EQ(out.focus, engine::PlatformEvents::Focus::Gained);
  EXPECT_TRUE(out.quit);
}

TEST_F(SdlEventsTest, TextInputAndBackspaceAreTypingInOrder) {
  const engine::Display display;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // One event holds a letter and a two-byte UTF-8 character; they must arrive together as one
  // piece of typing, not byte by byte.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9");
  Push(text);
  SDL_Event backspace{};
  backspace.type = SDL_KEYDOWN;
  backspace.key.keysym.sym = SDLK_BACKSPACE;
  Push(backspace);
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "y");
  Push(text);

  engine::SdlEvents events;
  engine::PlatformEvents out;
  events.Poll(display, out);
  ASSERT_EQ(out.typing.size(), 3u);
  EXPECT_EQ(out.typing[0].text, "h\xC3\xA9");
  EXPECT_TRUE(out.typing[1].erase);
  EXPECT_EQ(out.typing[2].text, "y");
  EXPECT_TRUE(out.input.empty()) << "typing is not pointer input";
}

// Sounds made from recipes: a one-second tone "crash" and a three-second piece of music "tune".
void WriteRecipes(const std::filesystem::path& file) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // a MixerAudio opens it.
  std::ofstream(file) << R"({"clips": {
      "crash": {"voices": [{"wave": "square", "frequency": 220, "duration": 1}]},
      "tune": {"music": true, "tracks": [{"wave": "triangle", "bpm": 60, "notes": "C4 E4 G4"}]}}})";
}

class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a test constructs its MixerAudio, so that no sound hardware is needed.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteRecipes(recipes_ / "clips.json");
  }
  testing_support::TempDir recipes_;
};

TEST_F(MixerAudioTest, OneShotsOverlapAPlayReplacesAndAStopEndsOnlyItsSourcesSounds) {
  engine::MixerAudio audio(recipes_ / "clips.json");
  ASSERT_TRUE(audio.IsOpen());
  const engine::ComponentId source{1, 1}, other{2, 2};
  audio.Play(source, {"crash", 1}, 0.5f, 1, true);
  audio.Play(source, {"crash", 1}, 0.5f, 1, true);
  // Channel -1 asks SDL_mixer for the number of channels playing, whoever started them.
  EXPECT_EQ(Mix_Playing(-1), 2) << "one-shots mix over each other";
  audio.Play(other, {"missing", 1}, 1, 1, true);
  EXPECT_EQ(Mix_Playing(-1), 2) << "a clip without a recipe is silent";
  audio.Play(other, {"crash", 1}, 1, 1, true);
  // The source's two one-shots give way to this one sound; with the other source's that makes two
  // again.
  audio.Play(source, {"crash", 1}, 1, 1, false);
  EXPECT_EQ(Mix_Playing(-1), 2) << "a plain play takes the place of the source's earlier sounds";
  audio.Stop(source);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the other source plays on";
}

TEST_F(MixerAudioTest, PitchResamplesTheClipAndTheVolumesApplyAtTheMixer) {
  engine::MixerAudio audio(recipes_ / "clips.json");
  ASSERT_TRUE(audio.IsOpen());
  const engine::ComponentId source{1, 1};
  audio.Play(source, {"crash", 1}, 0.4f, 1, true);
  audio.Play(source, {"crash", 1}, 0.4f, 2, true);
  // The order in which channels are handed out is not relied on: the first two busy ones are
  // taken, and the longer is divided by the shorter.
  int lengths[2] = {0, 0}, n = 0;
  for (int channel = 0; channel < 16 && n < 2; ++channel)
    if (Mix_Playing(channel)) {
      lengths[n++] = static_cast<int>(Mix_GetChunk(channel)->alen);
      // SDL_mixer's full volume is 128, and 0.4 x 128 = 51.2 is cut to 51. A volume of -1 only
      // queries.
      EXPECT_EQ(Mix_Volume(channel, -1), 51) << "the source's own volume, 0.4, on its channel";
    }
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(static_cast<double>(std::max(lengths[0], lengths[1])) / std::min(lengths[0], lengths[1]), 2, 0.01)
      << "twice the pitch: half as long";

  // Music comes first, effects second: 0.25 x 128 = 32 for the music at source volume 1, and 0.5 x
  // 128 = 64 for the effects.
  audio.SetVolumes(0.25f, 0.5f);
  EXPECT_EQ(Mix_MasterVolume(-1), 64) << "the player's effects volume";
  audio.Play(source, {"tune", 3}, 1, 1, true);
  // Waits for at least a second in all, 200 steps of 5 ms, before the expectation below fails.
  for (int i = 0; i < 200 && !Mix_PlayingMusic(); ++i) {
    SDL_Delay(5);
    audio.Update();  // the music is made on a worker thread and starts once it is there
  }
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "the player's music volume times the source's";
  audio.Stop(source);
  EXPECT_FALSE(Mix_PlayingMusic());
}

// The end of the sound: everything playing stops at once either way; the device is closed, or left
// open and silent for the process's end (the program's own platform, so its exit does not wait for
// the device to play out).
TEST_F(MixerAudioTest, ItsEndStopsEverySoundAndClosesTheDeviceOrLeavesItSilent) {
  using AtEnd = engine::MixerAudio::DeviceAtEnd;
  const struct {
    AtEnd atEnd;
    bool deviceOpenAfter;
  } cases[] = {{AtEnd::Close, false}, {AtEnd::LeaveOpen, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceOpenAfter ? "left open" : "closed");
    {
      engine::MixerAudio audio(recipes_ / "clips.json", c.atEnd);
      ASSERT_TRUE(audio.IsOpen());
      audio.Play({1, 1}, {"crash", 1}, 1, 1, true);
      audio.Play({2, 2}, {"tune", 3}, 1, 1, true);
      for (int i = 0; i < 200 && !Mix_PlayingMusic(); ++i) {
        SDL_Delay(5);
        audio.Update();
      }
      ASSERT_EQ(Mix_Playing(-1), 1);
      ASSERT_TRUE(Mix_PlayingMusic());
    }
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0, c.deviceOpenAfter);
    if (c.deviceOpenAfter) {
      EXPECT_EQ(Mix_Playing(-1), 0);
      EXPECT_FALSE(Mix_PlayingMusic());
      while (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
}

}  // namespace
