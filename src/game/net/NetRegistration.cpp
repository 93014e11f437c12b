/*
 * Registers the network play components with the engine, binds the connect button's method to a
 * name, and gives three singleton handles to the state dump.
 */
#include "game/net/NetRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/net/Client.h"
#include "game/net/NetworkCameraFollow.h"
#include "game/net/NetworkGameManager.h"
#include "game/net/NetworkPlayerController.h"
#include "game/net/NetworkPlayerManager.h"
#include "game/net/NetworkStatusLine.h"
#include "game/net/NetworkUIManager.h"
#include "game/net/ThreadManager.h"

namespace game {

void RegisterNetTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Client>();
  ComponentRegistry::Register<ThreadManager>();
  ComponentRegistry::Register<NetworkUIManager>();
  ComponentRegistry::Register<NetworkGameManager>();
  ComponentRegistry::Register<NetworkPlayerManager>();
  ComponentRegistry::Register<NetworkPlayerController>();
  ComponentRegistry::Register<NetworkCameraFollow>();
  ComponentRegistry::Register<NetworkStatusLine>();
  // The string is the name the method is looked up by, separate from the C++ identifier, so
  // renaming one does not rename the other.
  ComponentRegistry::RegisterMethod<NetworkUIManager>("ConnectToServer", &NetworkUIManager::ConnectToServer);

  // These handles are static members, so they can be passed here before a component of these types
  // has been created.
  engine::StateDump::RegisterInstance("Client", Client::instance);
  engine::StateDump::RegisterInstance("NetworkGameManager", NetworkGameManager::instance);
  engine::StateDump::RegisterInstance("NetworkUIManager", NetworkUIManager::instance);
}

}  // namespace game
