#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/GameRegistration.h"
#include "support/TestEngine.h"

namespace world_testing {

// The world tests' engine: templates and a screen are added to the library in code, then the
// engine is made and the screen loaded. Objects built in code afterwards use the same engine.
class WorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::RegisterEngineComponents();
    game::RegisterGame();
  }

  void AddTemplate(const std::string& name, nlohmann::json description) {
    library_.AddTemplate(name, std::move(description));
  }

  // Makes the engine; with `screenObjects` it loads them as the screen "Test".
  void Boot(nlohmann::json screenObjects = nlohmann::json::array()) {
    engine::Random::Seed(seed_);
    library_.AddScreen("Test", {{"objects", std::move(screenObjects)}});
    engine_ = std::make_unique<testing_support::TestEngine>(std::move(library_));
    (*engine_)->LoadNow("Test");
  }

  engine::World& World() { return engine_->World(); }
  engine::Engine& Engine() { return **engine_; }
  void Frames(int count, float dt = 1.0f / 60) { engine_->Frames(count, dt); }
  // Runs frames until `done` holds, at most `limit` frames; returns the frames run, or -1.
  template <class Pred>
  int FramesUntil(Pred done, int limit, float dt = 1.0f / 60) {
    for (int i = 1; i <= limit; ++i) {
      engine_->Frames(1, dt);
      if (done()) return i;
    }
    return -1;
  }

  engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* root : World().Roots())
      if (root->Name() == name) return root;
    return nullptr;
  }

  // A plain object with a box collider, tagged `tag`, at `position`.
  engine::GameObject* Box(const std::string& tag, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* o = World().CreateObject(tag + "Box");
    o->SetTag(tag);
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    return o;
  }

  std::uint32_t seed_ = 20240611;
  engine::DataLibrary library_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

// Catches the log's info lines in a file of its own for the life of the object.
class LogCapture {
 public:
  LogCapture() { engine::Log::OpenFile(dir_.Path()); }
  ~LogCapture() { engine::Log::CloseFile(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many lines read exactly "[info] `text`".
  int Count(const std::string& text) const {
    std::ifstream in(dir_.Path() / "updraft.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line == "[info] " + text;
    return n;
  }

 private:
  testing_support::TempDir dir_;
};

// An obstacle template: a root tagged "Hazard" with the `Hazard` marker of `kind`.
inline nlohmann::json ObstacleTemplate(const std::string& kind, nlohmann::json extra = nlohmann::json::array()) {
  nlohmann::json components = {{{"type", "Hazard"}, {"kind", kind}}};
  for (auto& c : extra) components.push_back(c);
  return {{"tag", "Hazard"}, {"components", components}};
}

// A bare effect or pickup template: an empty object with a name to tell the copies apart.
inline nlohmann::json PlainTemplate(nlohmann::json position = {0, 0, 0}) { return {{"position", position}}; }

}  // namespace world_testing
