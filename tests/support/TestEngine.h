#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace testing_support {

// What `source` has played through the current engine's silent output, oldest first.
inline std::vector<engine::SilentAudio::Playing> Played(const engine::AudioSource* source) {
  // With any output other than the silent one the cast gives null and the result is an empty list.
  const auto* silent = dynamic_cast<const engine::SilentAudio*>(&engine::Engine::Current()->Audio());
  return silent && source ? silent->PlayedBy(source->Id()) : std::vector<engine::SilentAudio::Playing>{};
}

// An engine over a temporary data directory, for driving real objects frame by frame.
class TestEngine {
 public:
  // The configuration directory (the player settings file) is a temporary one of the engine's own,
  // so that a window run under test never reads or writes the real ~/.config.
  explicit TestEngine(engine::DataLibrary library = {}, engine::EngineSettings settings = {}) {
    ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    auto dir = engine::DataDirectory::Open(dir_.Path());
    engine_ = std::make_unique<engine::Engine>(std::move(library), std::move(*dir), settings);
    engine::Log::ClearErrorLines();
  }

  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::World& World() { return engine_->GetWorld(); }
  const std::filesystem::path& DataPath() const { return dir_.Path(); }
  // Where the player settings file goes: <ConfigPath()>/settings.json.
  std::filesystem::path ConfigPath() const { return config_.Path() / "updraft"; }

  void Frames(int count, float dt = 1.0f / 60, const std::vector<engine::InputEvent>& firstEvents = {}) {
    // The events go to frame 0 alone, so a key press is not repeated.
    for (int i = 0; i < count; ++i) engine_->RunFrame(dt, i == 0 ? firstEvents : std::vector<engine::InputEvent>{});
  }

 private:
  TempDir config_;
  // Declared before engine_, so the engine is destroyed before its directory is removed.
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
