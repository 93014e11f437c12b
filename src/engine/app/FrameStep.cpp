#include "engine/app/FrameStep.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/app/Pilot.h"
#include "engine/app/StateDump.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "engine/platform/ScreenshotFiles.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/platform/settings/PlayerSettingsFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunInBackground.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Tells every live component; collected first, as a handler may switch objects on or off.
template <typename Call>
void NotifyAll(Engine& engine, Call call) {
  std::vector<ComponentRef<Component>> live;
  engine.GetWorld().ForEach<Component>([&](Component& c) { live.emplace_back(&c); });
  for (const ComponentRef<Component>& ref : live)
    if (Component* c = ref.Get()) call(*c);
}

// Typing goes to the field that has the focus, or the only active one.
void ApplyTyping(Engine& engine, const std::vector<PlatformEvents::TextEdit>& typing) {
  for (const PlatformEvents::TextEdit& edit : typing) {
    InputField* field = InputField::TypingTarget(engine.GetWorld());
    if (!field) return;
    if (edit.erase) {
      field->Backspace();
    } else {
      field->Type(edit.text);
    }
  }
}

WindowSettings SettingsFor(const PlayerSettings& player, const RunOptions& options) {
  WindowSettings s = DefaultWindowSettings();
  if (player.windowWidth > 0 && player.windowHeight > 0) {
    s.width = player.windowWidth;
    s.height = player.windowHeight;
  }
  s.x = player.windowX;
  s.y = player.windowY;
  s.fullscreen = player.fullscreen || options.fullscreen;
  switch (options.renderer) {
    case RunOptions::Renderer::Software: s.renderer = WindowSettings::Renderer::Software; break;
    case RunOptions::Renderer::Accelerated: s.renderer = WindowSettings::Renderer::Accelerated; break;
    case RunOptions::Renderer::Settings:
      if (player.renderer == PlayerSettings::RendererChoice::Software) s.renderer = WindowSettings::Renderer::Software;
      if (player.renderer == PlayerSettings::RendererChoice::Accelerated)
        s.renderer = WindowSettings::Renderer::Accelerated;
      break;
  }
  // A fixed frame time plays as fast as it can: no waiting for the display.
  if (options.fixedFrameTime || options.headless) s.vsync = false;
  return s;
}

}  // namespace

FrameStep::FrameStep(Engine& engine, WindowPlatform& platform, const RunOptions& options,
                     std::vector<ScriptCommand> script, Pilot* pilot)
    : engine_(engine),
      platform_(platform),
      options_(options),
      pilot_(pilot),
      scripted_(options.script.has_value() || !script.empty()),
      scriptPlayer_(engine, std::move(script), options.fps, [this](const std::string& file) {
        const Result<void> written = window_->Screenshot(engine_.GetWorld(), engine_.GetDisplay(), file);
        if (!written) Log::Error("screenshot " + file + ": " + written.Error());
        return written.Ok();
      }) {
  if (options.headless || options.fixedFrameTime) fixedFrameTime_ = 1.0f / static_cast<float>(options.fps);
  if (options.frames) frameLimit_ = *options.frames;
  if (options.seconds && fixedFrameTime_) frameLimit_ = std::llround(*options.seconds * options.fps);
  if (!frameLimit_ && !options.seconds && options.headless && !scripted_ && !pilot_) frameLimit_ = 10LL * options.fps;
}

FrameStep::~FrameStep() {
  if (!opened_ || closed_) return;
  Vibration::SetPlatformDevice(nullptr);
  engine_.SetAudio(nullptr);
}

bool FrameStep::Open() {
  std::string error;
  if (!platform_.Start(error)) {
    Log::Error(error);
    status_ = 1;
    over_ = true;
    return false;
  }
  settingsFile_ = PlayerSettingsFile::Locate(engine_.Data().Path(), !engine_.Data().InUseElsewhere());
  player_ = PlayerSettingsFile::Load(settingsFile_).settings;
  loaded_ = player_;
  settings_ = SettingsFor(player_, options_);
  window_ = platform_.OpenWindow(settings_, error);
  if (!window_) {
    Log::Error(error);
    status_ = 1;
    over_ = true;
    return false;
  }
  events_ = platform_.OpenEvents();
  engine_.SetAudio(platform_.OpenAudio(engine_.Library().Root() / "audio" / "clips.json"));
  engine_.SetSoundLevels({player_.musicVolume, player_.effectsVolume, player_.mute});
  Vibration::SetPlatformDevice(&platform_.Vibration());
  engine_.GetDisplay().SetReducedMotion(player_.reducedMotion);
  opened_ = true;
  return true;
}

bool FrameStep::RunEnds(double now, bool scriptGaveInput) const {
  if (frameLimit_) return frames_ >= *frameLimit_;
  if (options_.seconds) return now - *started_ >= *options_.seconds;
  const bool pilotEnds = options_.headless && pilot_;
  if (!scripted_ && !pilotEnds) return false;
  return scriptPlayer_.Done() && (!pilotEnds || pilot_->Done()) && !scriptGaveInput;
}

void FrameStep::Run(double now, bool present) {
  shown_ = false;
  if (over_ || !opened_) return;
  if (!started_) started_ = now;
  Display& display = engine_.GetDisplay();
  window_->UpdateDisplay(display);
  events_->Poll(display, frame_);
  if (frame_.redraw) window_->Invalidate();
  const std::size_t inputBefore = frame_.input.size(), typingBefore = frame_.typing.size();
  scriptPlayer_.BeforeFrame(frame_);
  if (RunEnds(now, frame_.input.size() != inputBefore || frame_.typing.size() != typingBefore)) {
    over_ = true;
    return;
  }

  if (frame_.quit) engine_.RequestQuit();
  if (frame_.focus != PlatformEvents::Focus::Unchanged) {
    focused_ = frame_.focus == PlatformEvents::Focus::Gained;
    NotifyAll(engine_, [&](Component& c) { c.OnApplicationFocus(focused_); });
  }
  if (frame_.visibility != PlatformEvents::Visibility::Unchanged &&
      hidden_ != (frame_.visibility == PlatformEvents::Visibility::Hidden)) {
    hidden_ = frame_.visibility == PlatformEvents::Visibility::Hidden;
    NotifyAll(engine_, [&](Component& c) { c.OnApplicationPause(hidden_); });
  }
  if (frame_.toggleFullscreen) window_->SetFullscreen(!window_->CurrentPlacement().fullscreen);
  if (frame_.screenshot) {
    const std::filesystem::path file = ScreenshotFiles::Next(engine_.Data().Path(), std::time(nullptr));
    const Result<void> written = window_->Screenshot(engine_.GetWorld(), display, file);
    if (written) Log::Info("Screenshot " + file.string());
    else Log::Error("Screenshot " + file.string() + ": " + written.Error());
  }

  // The first frame of a clocked run counts as one at the nominal rate: there is no frame before it.
  float dt = 1.0f / static_cast<float>(options_.fps);
  if (fixedFrameTime_) dt = *fixedFrameTime_;
  else if (last_) dt = std::min(settings_.maxFrameSeconds, static_cast<float>(now - *last_));
  last_ = now;
  // The window's pointer stays on the view, then keyboard and gamepad play join in as a touch at
  // the craft, placed where the last frame left it.
  inView_.Filter(frame_.input, display.ReferenceSize());
  const InputState& told = engine_.GetInput();
  // Keys go to a text field while typing would reach one.
  const bool typing = frame_.keys.hold && InputField::TypingTarget(engine_.GetWorld()) != nullptr;
  keyboard_.Step(frame_.keys, told.pointerAnchor, typing, dt, display.ReferenceSize(), frame_.input);
  // A pointer held when the focus went lets go in the next frame the game runs: its release went
  // to another window.
  if (frame_.focus == PlatformEvents::Focus::Lost && told.pointerHeld) releaseOwed_ = true;
  if (focused_ || RunsUnfocused()) {
    if (releaseOwed_ && told.pointerHeld)
      frame_.input.insert(frame_.input.begin(), {InputEvent::Kind::PointerUp, told.pointerPosition});
    releaseOwed_ = false;
    ApplyTyping(engine_, frame_.typing);
    // M mutes and unmutes, unless it is a letter typed into a text field.
    if (frame_.toggleMute && !InputField::TypingTarget(engine_.GetWorld())) {
      SoundLevels levels = engine_.GetSoundLevels();
      levels.mute = !levels.mute;
      engine_.SetSoundLevels(levels);
    }
    if (pilot_) pilot_->BeforeFrame(engine_, frame_.input);
    engine_.RunFrame(dt, frame_.input);
  }
  frame_.Clear();
  ++frames_;
  scriptPlayer_.AfterFrame();
  KeepSoundLevels();
  shown_ = present && window_->Present(engine_.GetWorld(), display);
  engine_.Audio().Update();
  if (engine_.QuitRequested()) over_ = true;
}

// A player's game stands still while they are elsewhere, but for a screen that must go on
// (RunInBackground). A scripted run plays on whatever the window system says of the focus, unless its
// script moves the focus itself: then it plays as the player's game would.
bool FrameStep::RunsUnfocused() const {
  return (scripted_ && !scriptPlayer_.MovesFocus()) || RunInBackground::AnyLive(engine_.GetWorld());
}

void FrameStep::KeepSoundLevels() {
  const SoundLevels& now = engine_.GetSoundLevels();
  if (now == SoundLevels{player_.musicVolume, player_.effectsVolume, player_.mute}) return;
  player_.musicVolume = now.music;
  player_.effectsVolume = now.effects;
  player_.mute = now.mute;
  // Written at once, so a choice survives a game that is killed rather than closed.
  if (engine_.Data().InUseElsewhere()) return;
  PlayerSettings kept = loaded_;
  kept.musicVolume = now.music;
  kept.effectsVolume = now.effects;
  kept.mute = now.mute;
  if (const Result<void> saved = PlayerSettingsFile::Save(settingsFile_, kept); !saved)
    Log::Error("Settings not saved: " + saved.Error());
  else
    loaded_ = kept;
}

bool FrameStep::AwaitEvents(int milliseconds) {
  if (!opened_ || over_) return false;
  events_->Wait(std::max(1, milliseconds));
  const std::size_t before = frame_.input.size();
  events_->Poll(engine_.GetDisplay(), frame_);
  return frame_.input.size() != before || frame_.redraw || frame_.quit || frame_.screenshot ||
         frame_.toggleFullscreen || frame_.focus != PlatformEvents::Focus::Unchanged ||
         frame_.visibility != PlatformEvents::Visibility::Unchanged;
}

FrameStep::Activity FrameStep::CurrentActivity() const {
  if (hidden_) return Activity::Hidden;
  if ((!focused_ && !RunsUnfocused()) || Time::TimeScale() == 0) return Activity::Quiet;
  return Activity::Running;
}

bool FrameStep::VsyncRequested() const { return window_ && window_->VsyncRequested(); }
double FrameStep::RefreshRate() const { return window_ ? window_->RefreshRate() : 0; }

int FrameStep::Close() {
  if (closed_) return status_;
  closed_ = true;
  over_ = true;
  if (!opened_) return status_;
  status_ = std::max(status_, scriptPlayer_.Status());
  if (options_.dump && !StateDump::Write(engine_, options_.dump->string())) status_ = 1;

  // The window's place for next time, when it has one; the rest of the settings as they were.
  const Window::Placement place = window_->CurrentPlacement();
  if (place.width > 0 && place.height > 0) {
    player_.fullscreen = place.fullscreen;
    if (!place.fullscreen) {
      player_.windowWidth = place.width;
      player_.windowHeight = place.height;
      player_.windowX = place.x;
      player_.windowY = place.y;
    }
  }
  if (!(player_ == loaded_) && !engine_.Data().InUseElsewhere())
    if (const Result<void> saved = PlayerSettingsFile::Save(settingsFile_, player_); !saved)
      Log::Error("Settings not saved: " + saved.Error());

  Vibration::SetPlatformDevice(nullptr);
  engine_.SetAudio(nullptr);
  window_.reset();
  events_.reset();
  return status_;
}

}  // namespace engine
