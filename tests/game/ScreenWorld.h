#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/SimulatedAdService.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/GameRegistration.h"
#include "support/TestEngine.h"

namespace testing_support {

// Screens given as data, loaded into a test engine with every engine and game component known and
// (unless told otherwise) the simulated advertising service. The first screen is loaded at once.
class ScreenWorld {
 public:
  struct Screen {
    std::string name;
    nlohmann::json objects;
  };

  explicit ScreenWorld(std::vector<Screen> screens, std::optional<engine::SimulatedAdService::Mode> ads =
                                                        engine::SimulatedAdService::Mode::Ok) {
    static const bool registered = [] {
      engine::RegisterEngineComponents();
      game::RegisterGame();
      return true;
    }();
    (void)registered;
    engine::DataLibrary library;
    std::vector<std::string> build;
    for (Screen& s : screens) {
      nlohmann::json screen = nlohmann::json::object();
      screen["objects"] = std::move(s.objects);
      library.AddScreen(s.name, std::move(screen));
      build.push_back(s.name);
    }
    library.SetBuildList(build);
    engine_ = std::make_unique<TestEngine>(std::move(library));
    if (ads) (*engine_)->SetAdService(std::make_unique<engine::SimulatedAdService>(*ads));
    (*engine_)->LoadNow(build.front());
  }

  engine::Engine& Engine() { return **engine_; }
  engine::GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (engine::GameObject* r : engine_->World().Roots())
      if (r->Name() == root) return slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
    return nullptr;
  }
  template <class T>
  T* Get(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Visible(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }

  void Frames(int n, float dt = 1.0f / 60) { engine_->Frames(n, dt); }
  // Frames until `seconds` of unscaled time have passed.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  void Frame(std::vector<engine::InputEvent> events) { (*engine_)->RunFrame(1.0f / 60, events); }
  void Back() { Frame({{engine::InputEvent::Kind::Back, {}}}); }
  // A press on the centre of the widget at `path`, held until Release.
  void Press(const std::string& path) {
    const engine::Widget* w = Get<engine::Widget>(path);
    pressedAt_ = w ? w->Centre() : engine::Vector2{-1, -1};
    Frame({{engine::InputEvent::Kind::PointerDown, pressedAt_}});
  }
  void Release() { Frame({{engine::InputEvent::Kind::PointerUp, pressedAt_}}); }
  void Tap(const std::string& path) {
    Press(path);
    Release();
  }

 private:
  std::unique_ptr<TestEngine> engine_;
  engine::Vector2 pressedAt_{};
};

// A widget object in data: an image at `rect` (which takes pointer input), with extra components.
// Lists are vectors, so that a list of one entry stays a list with every compiler.
inline nlohmann::json WidgetObject(const std::string& name, std::vector<float> rect,
                                   std::vector<nlohmann::json> components = {}, bool active = true,
                                   std::vector<nlohmann::json> children = {}) {
  nlohmann::json image = nlohmann::json::object();
  image["type"] = "Image";
  image["rect"] = rect;
  nlohmann::json all = nlohmann::json::array();
  all.push_back(image);
  for (auto& c : components) all.push_back(c);
  nlohmann::json o = nlohmann::json::object();
  o["name"] = name;
  o["active"] = active;
  o["components"] = all;
  o["children"] = nlohmann::json(children);
  return o;
}

}  // namespace testing_support
