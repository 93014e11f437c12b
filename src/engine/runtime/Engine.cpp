/*
 * Runs one game: it owns the data, world, clock, input, audio and preferences, and steps them in a
 * fixed order each frame. The constructor puts the engine's own clock, input, audio and looks
 * behind the static facades and remembers what was there; the destructor puts those back if this
 * engine is still the current one. RunFrame advances the clock, gives an advertisement first claim
 * on the pointer, runs the due physics steps, then pointer handlers, updates and sequences.
 * LoadScreen only notes a request, which is carried out after the frame's destroys.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/ads/AdService.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/render/UiLooks.h"
#include "engine/scene/DataError.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ProgressErase.h"
#include "engine/storage/Storage.h"

namespace engine {

Engine::Engine(DataLibrary library, DataDirectory dataDirectory, EngineSettings settings)
    : library_(std::move(library)),
      dataDirectory_(std::move(dataDirectory)),
      settings_(settings),
      display_(settings_.screenSize),
      prefs_(std::make_unique<PreferenceStore>(dataDirectory_.Path() / PreferenceStore::FileName)),
      audio_(std::make_unique<SilentAudio>()),
      previous_(current_) {
  clock_.fixedDeltaTime = settings_.fixedDeltaTime;
  // previous_ took the old value in the initializer list, before this line overwrites it.
  current_ = this;
  previousClock_ = Time::Install(&clock_);
  previousInput_ = Input::Install(&input_);
  previousAudio_ = AudioOutput::Install(audio_.get());
  // The facade has no service until SetAdService, even if the previous engine had one.
  previousAds_ = Ads::Install(nullptr);
  previousLooks_ = UiLooks::Install(&library_);
  Storage::Begin(dataDirectory_, *prefs_);
  // Before any screen reads a file or a key.
  ProgressErase::FinishPending(dataDirectory_, *prefs_);
}

Result<void> Engine::EraseProgress(std::span<const std::string_view> files) {
  return ProgressErase::Run(dataDirectory_, *prefs_, files);
}

void Engine::DestroyAllObjects() {
  world_.DestroySceneObjects();
  // Walks a copy, because destroying a root may change the world's own list.
  for (GameObject* root : std::vector<GameObject*>(world_.Roots())) world_.Destroy(root);
  world_.EndFrame();
}

Engine::~Engine() {
  // Comes before the facades are handed back, so handlers run by the destruction still reach this
  // engine's services.
  DestroyAllObjects();
  if (current_ == this) {
    current_ = previous_;
    Time::Install(previousClock_);
    Input::Install(previousInput_);
    AudioOutput::Install(previousAudio_);
    Ads::Install(previousAds_);
    UiLooks::Install(previousLooks_);
  }
}

void Engine::SetAdService(std::unique_ptr<AdService> service) {
  ads_ = std::move(service);
  if (current_ == this) Ads::Install(ads_.get());
}

void Engine::SetAudio(std::unique_ptr<AudioOutput> output) {
  if (!output) output = std::make_unique<SilentAudio>();
  // Must be worked out before the move below, which destroys the old output it compares against.
  const bool installed = &AudioOutput::Current() == audio_.get();
  audio_ = std::move(output);
  if (installed) AudioOutput::Install(audio_.get());
  audio_->SetVolumes(soundLevels_.AudibleMusic(), soundLevels_.AudibleEffects());
}

void Engine::SetSoundLevels(const SoundLevels& levels) {
  // The clamped copy is what is kept, so GetSoundLevels may differ from what was passed in.
  soundLevels_ = levels.Clamped();
  audio_->SetVolumes(soundLevels_.AudibleMusic(), soundLevels_.AudibleEffects());
}

void Engine::RunFrame(float unscaledDeltaTime, const std::vector<InputEvent>& events) {
  Clock& c = clock_;
  ++c.frameCount;
  world_.BeginFrame(c.frameCount);
  input_.BeginFrame(events);

  c.unscaledDeltaTime = unscaledDeltaTime;
  c.unscaledTime += unscaledDeltaTime;
  // At timeScale 0 the game time stands still while the unscaled time runs on.
  c.deltaTime = unscaledDeltaTime * c.timeScale;
  c.gameTime += c.deltaTime;

  // The advertising service answers at the start of the frame, before its physics steps. An
  // advertisement that ends now has left the screen, so this frame's pointer is the game's again.
  // One that covers the screen takes the back key too, as a full-screen advertisement does: the
  // game behind it never sees the press.
  input_.pointerCaptured = false;
  if (ads_) {
    // Unscaled time, so an advertisement keeps running while the game is paused.
    ads_->BeginFrame(c.unscaledTime);
    if (ads_->CapturesPointer()) {
      if (input_.pointerWentDown) ads_->OnPointerDown(input_.pointerPosition);
      input_.pointerCaptured = true;
      input_.backPressed = false;
    }
  }

  world_.RunStartPass();
  // With steps of 0.02 s and nothing left over, a 0.05 s frame runs two steps and carries 0.01 s
  // to the next frame.
  c.fixedAccumulator += c.deltaTime;
  // A step is due when the accumulated time reaches it, within rounding.
  const float due = c.fixedDeltaTime * (1.0f - static_cast<float>(Time::kRounding));
  int steps = 0;
  // The time scale is tested before each step, so a step that pauses the game also stops the steps
  // after it.
  while (c.timeScale > 0 && c.fixedAccumulator >= due) {
    // With the default cap of 8, a 0.2 s frame simulates 0.16 s and the remaining 0.04 s is
    // dropped.
    if (steps == settings_.maxPhysicsStepsPerFrame) {
      c.fixedAccumulator = 0;
      break;
    }
    c.inFixedStep = true;
    c.fixedTime += c.fixedDeltaTime;
    world_.RunFixedStep();
    c.inFixedStep = false;
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++steps;
    world_.RunStartPass();
  }
  // A step may start slightly early because of the rounding margin, which leaves a tiny negative
  // remainder.
  if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;

  pointer_.Dispatch(world_, input_);
  // Lets objects made by pointer handlers start before the update below.
  world_.RunStartPass();
  world_.RunUpdate();
  world_.RunSequences(c.gameTime);
  world_.EndFrame();
  ApplyPendingLoad();
}

void Engine::LoadScreen(int buildIndex) {
  const auto& list = library_.BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("No screen with build index " + std::to_string(buildIndex));
    return;
  }
  // A later request in the same frame replaces this one.
  pendingScreen_ = list[static_cast<std::size_t>(buildIndex)];
}

void Engine::LoadScreen(std::string_view name) {
  if (!library_.FindScreen(name)) {
    Log::Error("No screen named '" + std::string(name) + "'");
    return;
  }
  pendingScreen_ = std::string(name);
}

void Engine::ApplyPendingLoad() {
  if (!pendingScreen_) return;
  std::string name = std::move(*pendingScreen_);
  // Cleared before loading, so a request made while the new screen is built survives until the
  // next frame's end, and a load that throws is not tried again.
  pendingScreen_.reset();
  LoadNow(name);
}

void Engine::LoadNow(std::string_view name) {
  const Template* screen = library_.FindScreen(name);
  // Thrown before anything is destroyed, so an unknown name leaves the present screen intact.
  if (!screen) throw DataError("No screen named '" + std::string(name) + "'");
  world_.DestroySceneObjects();
  world_.EndFrame();
  pointer_.Reset();
  // The name and serial are set before the build, so objects created by it already see the new
  // screen.
  activeScreen_ = std::string(name);
  world_.SetCurrentSceneSerial(++nextSceneSerial_);
  ObjectBuilder::BuildScreen(world_, library_, *screen);
}

int Engine::ActiveScreenIndex() const {
  const auto& list = library_.BuildList();
  auto it = std::find(list.begin(), list.end(), activeScreen_);
  // Gives -1 for a loaded screen that is not in the build list.
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* Engine::Instantiate(const Template& from, Vector3 position, Vector3 eulerAngles) {
  return ObjectBuilder::Instantiate(world_, library_, from, position, eulerAngles);
}

}  // namespace engine
