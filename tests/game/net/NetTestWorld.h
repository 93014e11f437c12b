#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "game/GameRegistration.h"
#include "game/net/Client.h"
#include "game/net/NetworkGameManager.h"
#include "game/net/NetworkUIManager.h"
#include "game/net/ThreadManager.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace net_test {

inline engine::DataLibrary PlayerTemplates() {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  engine::DataLibrary library;
  library.AddTemplate("Local", {{"components", {{{"type", "NetworkPlayerManager"}}}}});
  library.AddTemplate("Remote", {{"components", {{{"type", "NetworkPlayerManager"}}}}});
  return library;
}

// The network screen built in code: the client with its ThreadManager and the game manager on one
// object, the user-name screen with its start menu and field on another. The log goes to a file in
// the data directory, so that tests can read the client's info lines.
class NetWorld {
 public:
  NetWorld() : engine_(PlayerTemplates()) {
    engine::Log::OpenFile(engine_.DataPath());
    game::ThreadManager::Queue().Clear();
    game::NetworkGameManager::players.clear();
    engine::World& w = engine_.World();
    network = w.CreateObject("Network");
    client = network->AddComponent<game::Client>();
    network->AddComponent<game::ThreadManager>();
    gameManager = network->AddComponent<game::NetworkGameManager>();
    gameManager->localPlayerTemplate = engine_->Library().FindTemplate("Local");
    gameManager->playerTemplate = engine_->Library().FindTemplate("Remote");
    engine::GameObject* canvas = w.CreateObject("Canvas");
    ui = canvas->AddComponent<game::NetworkUIManager>();
    startMenu = w.CreateObject("StartMenu", canvas);
    field = w.CreateObject("UsernameField", startMenu)->AddComponent<engine::InputField>();
    ui->startMenu = startMenu;
    ui->usernameField = field;
  }
  ~NetWorld() {
    engine::Log::CloseFile();
    game::ThreadManager::Queue().Clear();
  }

  // Runs frames until `done` holds, for at most `timeout` of wall time.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void PointAt(const std::string& address) {
    const auto e = engine::Ipv4Endpoint::Parse(address);
    client->ip = e->AddressText();
    client->port = e->port;
  }
  std::string LogText() const { return testing_support::TempDir::ReadText(engine_.DataPath() / "updraft.log"); }
  // The template each live player was copied from, by id.
  std::string TemplateOf(int id) {
    const auto it = game::NetworkGameManager::players.find(id);
    if (it == game::NetworkGameManager::players.end() || !it->second) return "none";
    return it->second->GetGameObject().Name();
  }

  testing_support::QuietLog quiet_;
  testing_support::TestEngine engine_;
  engine::GameObject* network = nullptr;
  game::Client* client = nullptr;
  game::NetworkGameManager* gameManager = nullptr;
  game::NetworkUIManager* ui = nullptr;
  engine::GameObject* startMenu = nullptr;
  engine::InputField* field = nullptr;
};

}  // namespace net_test
