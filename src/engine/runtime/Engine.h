#pragma once

// The runtime: one running game, made of the object model, the scene data and the services (input,
// physics, widgets, drawing, sound, device), stepped frame by frame; the static facades Prefs and
// SceneManager that game code speaks through, the engine's clock and input state that it installs
// for the Time and Input facades below, the state dump's sections and the pilot's interface.
// Depends on core, scene and the services; knows no platform (no window, no SDL) and no game code.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/audio/SoundLevels.h"
#include "engine/render/Display.h"
#include "engine/runtime/PointerRouter.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/DataLibrary.h"
#include "engine/storage/DataDirectory.h"

namespace engine {

class AdService;
class AudioOutput;
class PreferenceStore;
struct Template;

struct EngineSettings {
  // Seconds of game time a physics step covers.
  float fixedDeltaTime = 0.02f;
  // A long frame runs at most this many physics steps, and drops the rest of its time: catching up
  // without a cap would make every later frame longer still.
  int maxPhysicsStepsPerFrame = 8;
  // The reference screen the game is laid out on, in screen units: the engine's Display.
  Vector2 screenSize{720, 1280};
};

// One running game: the world of scene objects, the clocks, the frame's input, the loaded screen, the
// designers' data and the player's data directory. The most recently made engine is the current one,
// which the static facades (Time, Input, SceneManager, Prefs, Instantiate ...) speak to.
//
// A displayed frame: input, physics steps, pointer notifications, per-frame steps, timed sequences,
// then deferred destroys and the screen load asked for during the frame.
class Engine {
 public:
  Engine(DataLibrary library, DataDirectory dataDirectory, EngineSettings settings = {});
  // Destroys what is left of the world (DestroyAllObjects), then lets the data and services go.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: the facades ask for it on every call.
  static Engine* Current() { return current_; }

  void RunFrame(float unscaledDeltaTime, const std::vector<InputEvent>& events = {});

  // Screens by build index or name. A load asked for during a frame happens at its end; LoadNow is for
  // the start of the program and for tests. An unknown screen is logged and ignored.
  void LoadScreen(int buildIndex);
  void LoadScreen(std::string_view name);
  void LoadNow(std::string_view name);
  const std::string& ActiveScreenName() const { return activeScreen_; }
  int ActiveScreenIndex() const;

  GameObject* Instantiate(const Template& from, Vector3 position, Vector3 eulerAngles = {});

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  World& GetWorld() { return world_; }
  // Destroys every object, running its OnDisable and OnDestroy while this engine is still the
  // current one (the world is empty afterwards). A program about to end calls it and may leave the
  // rest (the data, the services) to the process's end.
  void DestroyAllObjects();
  Clock& GetClock() { return clock_; }
  InputState& GetInput() { return input_; }
  const DataLibrary& Library() const { return library_; }
  const DataDirectory& Data() const { return dataDirectory_; }
  // The preference store, a file in the data directory.
  PreferenceStore& Prefs() { return *prefs_; }
  // Erases `files` of the data directory and every preference key as one step, which a kill at any
  // moment cannot leave half done (engine/storage/ProgressErase.h). Fails, with nothing erased,
  // when the erase could not begin.
  Result<void> EraseProgress(std::span<const std::string_view> files);
  const EngineSettings& Settings() const { return settings_; }
  // The advertising service, or none. While it shows an advertisement it gets every pointer press
  // and the game sees no pointer at all.
  void SetAdService(std::unique_ptr<AdService> service);
  AdService* GetAdService() const { return ads_.get(); }
  // The reference screen and where it sits in the window; the frame step keeps it told.
  Display& GetDisplay() { return display_; }
  // Where audio sources play while this engine is the current one: a silent output unless the
  // program gives it another (nullptr goes back to a silent one).
  AudioOutput& Audio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioOutput> output);
  // The player's volumes and mute, applied to the output at once and to any output given later.
  const SoundLevels& GetSoundLevels() const { return soundLevels_; }
  void SetSoundLevels(const SoundLevels& levels);

 private:
  void ApplyPendingLoad();

  DataLibrary library_;
  DataDirectory dataDirectory_;
  EngineSettings settings_;
  World world_;
  Clock clock_;
  InputState input_;
  Display display_;
  PointerRouter pointer_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AdService> ads_;
  AdService* previousAds_ = nullptr;
  const DataLibrary* previousLooks_ = nullptr;
  std::unique_ptr<AudioOutput> audio_;
  SoundLevels soundLevels_;
  AudioOutput* previousAudio_ = nullptr;
  Clock* previousClock_ = nullptr;
  InputState* previousInput_ = nullptr;
  std::string activeScreen_;
  std::optional<std::string> pendingScreen_;
  std::uint32_t nextSceneSerial_ = 1;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
  // The facades are only used by code that runs inside an engine's frame or build.
  static inline Engine* current_ = nullptr;
};

}  // namespace engine
