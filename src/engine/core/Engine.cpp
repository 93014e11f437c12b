/*
 * Runs the engine's frame: time and input first, then starts, fixed steps, pointer callbacks,
 * updates and sequences, and last any requested screen change. The static facades at the end reach
 * the clock, input, preferences and world through one current-engine pointer, which a new engine
 * takes over and its destructor hands back. LoadScreen just stores a name, so a screen is not torn
 * down while the frame's passes are still running.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/DataError.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

Engine* currentEngine = nullptr;

// Requires a live engine, as the pointer is not tested; Input::ScreenSize tests it itself and
// falls back to the default settings.
Engine& Current() {
  // The facades are only used by code that runs inside an engine's frame or build.
  return *currentEngine;
}

}  // namespace

Engine::Engine(DataLibrary library, DataDirectory dataDirectory, EngineSettings settings)
    : library_(std::move(library)),
      dataDirectory_(std::move(dataDirectory)),
      settings_(settings),
      prefs_(std::make_unique<PreferenceStore>(dataDirectory_.Path() / PreferenceStore::FileName)),
      previous_(currentEngine) {
  clock_.fixedDeltaTime = settings_.fixedDeltaTime;
  currentEngine = this;
  Storage::Begin(dataDirectory_, *prefs_);
}

Engine::~Engine() {
  // Objects are destroyed (with their hooks) while this engine is still the current one.
  world_.DestroySceneObjects();
  // Loops over a copy of the roots, since destroying objects may change the world's own list.
  for (GameObject* root : std::vector<GameObject*>(world_.Roots())) world_.Destroy(root);
  world_.EndFrame();
  if (currentEngine == this) currentEngine = previous_;
}

Engine* Engine::Current() { return currentEngine; }

void Engine::RunFrame(float unscaledDeltaTime, const std::vector<InputEvent>& events) {
  Clock& c = clock_;
  ++c.frameCount;
  world_.BeginFrame(c.frameCount);
  input_.BeginFrame(events);

  c.unscaledDeltaTime = unscaledDeltaTime;
  c.unscaledTime += unscaledDeltaTime;
  c.deltaTime = unscaledDeltaTime * c.timeScale;
  c.gameTime += c.deltaTime;

  // Repeated after every fixed step and after the pointer callbacks, so components that have
  // become due get their Start before the next step or update.
  world_.RunStartPass();
  c.fixedAccumulator += c.deltaTime;
  // A step is due when the accumulated time reaches it, within rounding.
  const float due = c.fixedDeltaTime * (1.0f - 1e-4f);
  // With a step of 0.02 s, due is 0.019998, so an accumulated 0.019999 still runs a step. That
  // leaves the accumulator slightly negative, which is reset to zero after the loop.
  int steps = 0;
  while (c.timeScale > 0 && c.fixedAccumulator >= due) {
    // Drops the backlog at the cap so that one slow frame does not burden the next ones. With a
    // cap of 5 and a step of 0.02 s, a 0.5 s frame runs five steps and discards the other 0.4 s.
    if (steps == settings_.maxPhysicsStepsPerFrame) {
      c.fixedAccumulator = 0;
      break;
    }
    // While this is set, Time::DeltaTime returns the fixed step instead of the frame's time.
    c.inFixedStep = true;
    c.fixedTime += c.fixedDeltaTime;
    world_.RunFixedStep();
    c.inFixedStep = false;
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++steps;
    world_.RunStartPass();
  }
  if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;

  DispatchPointer();
  world_.RunStartPass();
  world_.RunUpdate();
  world_.RunSequences(c.gameTime);
  world_.EndFrame();
  ApplyPendingLoad();
}

// Handles the press before the release, so a tap that begins and ends within one frame still
// delivers both to the same object.
void Engine::DispatchPointer() {
  if (input_.pointerWentDown) {
    pointerTarget_ = {};
    // The topmost widget is the last one in hierarchy order that contains the point.
    GameObject* hit = nullptr;
    // Roots and children are pushed in reverse so that they pop in hierarchy order, parents before
    // children. Each later match replaces hit, and an inactive object is skipped with everything
    // below it.
    std::vector<GameObject*> stack(world_.Roots().rbegin(), world_.Roots().rend());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->ActiveInHierarchy()) continue;
      if (const Widget* w = o->GetComponent<Widget>(); w && w->Enabled() && w->raycastTarget &&
                                                      w->Contains(input_.pointerPosition))
        hit = o;
      for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(*it);
    }
    // Climbs from the hit widget to the nearest object that handles pointers, so a press on a
    // label inside a button reaches the button.
    for (GameObject* o = hit; o; o = o->Parent()) {
      const bool handles = std::any_of(o->Components().begin(), o->Components().end(),
                                       [](const auto& c) { return c->IsActiveAndEnabled() && c->HandlesPointer(); });
      if (!handles) continue;
      // Kept as an id, since the object may be gone by the time of the release. The release goes
      // to this object wherever the pointer then is.
      pointerTarget_ = o->Id();
      // The index and size are read afresh each turn because a callback may add components, which
      // could invalidate an iterator.
      for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component& c = *o->Components()[i];
        if (c.IsActiveAndEnabled() && c.HandlesPointer()) c.OnPointerDown();
      }
      break;
    }
  }
  if (input_.pointerWentUp) {
    if (GameObject* o = world_.Resolve(pointerTarget_)) {
      for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component& c = *o->Components()[i];
        if (c.IsActiveAndEnabled() && c.HandlesPointer()) c.OnPointerUp();
      }
    }
    pointerTarget_ = {};
  }
}

void Engine::LoadScreen(int buildIndex) {
  const auto& list = library_.BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("No screen with build index " + std::to_string(buildIndex));
    return;
  }
  // A second request in the same frame replaces the first, while a refused one leaves an earlier
  // request standing.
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
  // The request is taken out and cleared before loading, so one made while the new screen is being
  // built survives until the next frame's end.
  std::string name = std::move(*pendingScreen_);
  pendingScreen_.reset();
  LoadNow(name);
}

void Engine::LoadNow(std::string_view name) {
  const Template* screen = library_.FindScreen(name);
  // Checked before anything is destroyed, so an unknown name leaves the current screen intact.
  if (!screen) throw DataError("No screen named '" + std::string(name) + "'");
  world_.DestroySceneObjects();
  world_.EndFrame();
  pointerTarget_ = {};
  // The name and serial change before the build, so code run by it already sees the new screen as
  // active.
  activeScreen_ = std::string(name);
  world_.SetCurrentSceneSerial(++nextSceneSerial_);
  ObjectBuilder::BuildScreen(world_, library_, *screen);
}

// Gives -1 when the active screen is not in the build list.
int Engine::ActiveScreenIndex() const {
  const auto& list = library_.BuildList();
  auto it = std::find(list.begin(), list.end(), activeScreen_);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* Engine::Instantiate(const Template& from, Vector3 position, Vector3 eulerAngles) {
  return ObjectBuilder::Instantiate(world_, library_, from, position, eulerAngles);
}

// ---- facades ----

float Time::DeltaTime() {
  const Clock& c = Current().GetClock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().GetClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Current().GetClock().fixedDeltaTime; }
double Time::GameTime() { return Current().GetClock().gameTime; }
double Time::UnscaledTime() { return Current().GetClock().unscaledTime; }
float Time::TimeScale() { return Current().GetClock().timeScale; }
// Negative scales become 0, at which game time stands still and no fixed steps run, while unscaled
// time goes on.
void Time::SetTimeScale(float scale) { Current().GetClock().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return Current().GetClock().frameCount; }

// Waits are stamped with game time, the clock RunSequences is given, so they follow the time
// scale: 2 seconds at scale 0.5 take 4 real ones.
void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::GameTime();
  p.waitSeconds = seconds;
}

void WaitForNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::GameTime();
  // A zero wait has already elapsed by the next time sequences are checked.
  p.waitSeconds = 0;
}

bool Input::PointerWentDown() { return Current().GetInput().pointerWentDown; }
bool Input::PointerHeld() { return Current().GetInput().pointerHeld; }
bool Input::PointerWentUp() { return Current().GetInput().pointerWentUp; }
Vector2 Input::PointerPosition() { return Current().GetInput().pointerPosition; }
bool Input::BackPressed() { return Current().GetInput().backPressed; }
Vector2 Input::ScreenSize() {
  return currentEngine ? currentEngine->Settings().screenSize : EngineSettings{}.screenSize;
}

bool Prefs::HasKey(std::string_view key) { return Current().Prefs().HasKey(key); }
std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
  return Current().Prefs().GetInt(key, fallback);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) { Current().Prefs().SetInt(key, value); }
void Prefs::DeleteKey(std::string_view key) { Current().Prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Current().Prefs().DeleteAll(); }

void SceneManager::LoadScene(int buildIndex) { Current().LoadScreen(buildIndex); }
void SceneManager::LoadScene(std::string_view name) { Current().LoadScreen(name); }
const std::string& SceneManager::GetActiveSceneName() { return Current().ActiveScreenName(); }
int SceneManager::GetActiveSceneIndex() { return Current().ActiveScreenIndex(); }

GameObject* Instantiate(const Template* from, Vector3 position, Vector3 eulerAngles) {
  return from ? Current().Instantiate(*from, position, eulerAngles) : nullptr;
}
void Destroy(GameObject* object) { Current().GetWorld().Destroy(object); }
void DontDestroyOnLoad(GameObject* object) { Current().GetWorld().DontDestroyOnLoad(object); }
void QuitApplication() { Current().RequestQuit(); }

}  // namespace engine
