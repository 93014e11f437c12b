#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/DataLibrary.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Widget.h"
#include "game/progress/ProgressTestSupport.h"
#include "support/TempDir.h"

namespace progress_testing {

// The game as shipped over a data directory the test keeps: each Launch is a fresh start of the
// program on the game screen, as the player's next start would be, over the files the last one
// left. Files and keys are seeded with Seed before a launch.
class ShippedGame {
 public:
  ShippedGame() {
    RegisterAll();
    library_.LoadDirectory(UPDRAFT_DATA_DIR);
  }
  ~ShippedGame() { Quit(); }

  engine::Engine& Launch() {
    Quit();
    auto directory = engine::DataDirectory::Open(dir_.Path());
    EXPECT_TRUE(directory) << directory.Error();
    engine_ = std::make_unique<engine::Engine>(library_, std::move(*directory));
    engine_->LoadNow("Game");
    Frames(2);
    return *engine_;
  }
  // The program ends (as killed: nothing runs but the objects' own teardown).
  void Quit() { engine_.reset(); }

  // Before a launch: the data directory and its preference store as a player's last run left them.
  template <class Fill>
  void Seed(Fill fill) {
    auto directory = engine::DataDirectory::Open(dir_.Path());
    ASSERT_TRUE(directory) << directory.Error();
    engine::PreferenceStore prefs(dir_.Path() / std::string(engine::PreferenceStore::FileName));
    fill(*directory, prefs);
  }

  engine::Engine& E() { return *engine_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(1.0f / 60);
  }
  engine::GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::GameObject* root : engine_->GetWorld().Roots())
      if (root->Name() == path.substr(0, slash)) return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
  }
  bool Visible(const std::string& path) {
    const engine::GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // A finger down and up on the centre of the widget at `path`, then a frame for the press to act.
  void Tap(const std::string& path) {
    const engine::GameObject* o = Find(path);
    const engine::Widget* w = o ? o->GetComponent<engine::Widget>() : nullptr;
    ASSERT_NE(w, nullptr) << path;
    const engine::Vector2 at = w->Centre();
    engine_->RunFrame(1.0f / 60, {{engine::InputEvent::Kind::PointerDown, at}});
    engine_->RunFrame(1.0f / 60, {{engine::InputEvent::Kind::PointerUp, at}});
    Frames(1);
  }

 private:
  engine::DataLibrary library_;
  testing_support::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace progress_testing
