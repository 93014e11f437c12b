#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/DataLibrary.h"
#include "engine/storage/DataDirectory.h"

namespace engine {

class AdService;
class PreferenceStore;
struct Template;

struct EngineSettings {
  float fixedDeltaTime = 0.02f;
  // A long frame runs at most this many physics steps, and drops the rest of its time: catching up
  // without a cap would make every later frame longer still.
  int maxPhysicsStepsPerFrame = 8;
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
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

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
  Clock& GetClock() { return clock_; }
  InputState& GetInput() { return input_; }
  const DataLibrary& Library() const { return library_; }
  const DataDirectory& Data() const { return dataDirectory_; }
  // The preference store, a file in the data directory.
  PreferenceStore& Prefs() { return *prefs_; }
  const EngineSettings& Settings() const { return settings_; }
  // The advertising service, or none. While it shows an advertisement it gets every pointer press
  // and the game sees no pointer at all.
  void SetAdService(std::unique_ptr<AdService> service);
  AdService* GetAdService() const { return ads_.get(); }

 private:
  void ApplyPendingLoad();
  void DispatchPointer();

  DataLibrary library_;
  DataDirectory dataDirectory_;
  EngineSettings settings_;
  World world_;
  Clock clock_;
  InputState input_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AdService> ads_;
  AdService* previousAds_ = nullptr;
  std::string activeScreen_;
  std::optional<std::string> pendingScreen_;
  std::uint32_t nextSceneSerial_ = 1;
  ObjectId pointerTarget_{};
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

// Screens, copies and quitting, on the current engine.
class SceneManager {
 public:
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static const std::string& GetActiveSceneName();
  static int GetActiveSceneIndex();
};

GameObject* Instantiate(const Template* from, Vector3 position, Vector3 eulerAngles = {});
void Destroy(GameObject* object);
void DontDestroyOnLoad(GameObject* object);
void QuitApplication();

}  // namespace engine
