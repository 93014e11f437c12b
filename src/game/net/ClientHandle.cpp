#include "game/net/ClientHandle.h"

#include "engine/core/Log.h"
#include "game/net/Client.h"
#include "game/net/ClientSend.h"
#include "game/net/NetworkGameManager.h"

namespace game {
namespace {

// The greeting goes into the log as one line of bounded length: a control character from the server
// could otherwise forge log lines of its own, and a greeting of a megabyte would fill the log.
constexpr std::size_t kMaxLoggedGreeting = 256;
// Greetings logged in full; after them only the count, at every power of two.
constexpr std::uint64_t kGreetingsLoggedInFull = 3;

bool IsPowerOfTwo(std::uint64_t n) { return n > 0 && (n & (n - 1)) == 0; }

std::string OneLine(std::string text) {
  if (text.size() > kMaxLoggedGreeting) text = text.substr(0, kMaxLoggedGreeting) + "...";
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

}  // namespace

void ClientHandle::Welcome(Packet& packet) {
  const std::string message = packet.ReadString();
  const int myId = packet.ReadInt();
  Client* client = Client::instance.Get();
  const std::uint64_t greetings = client ? ++client->greetings : 1;
  if (greetings <= kGreetingsLoggedInFull)
    engine::Log::Info("Message from server: " + OneLine(message));
  else if (IsPowerOfTwo(greetings))
    engine::Log::Info("The server has greeted " + std::to_string(greetings) + " times (only the first " +
                      std::to_string(kGreetingsLoggedInFull) + " greetings are logged)");
  if (!client) return;
  client->myId = myId;
  client->welcomed = true;
  ClientSend::WelcomeReceived();
  if (client->udp && client->tcp) client->udp->Connect(client->tcp->LocalPort());
}

void ClientHandle::SpawnPlayer(Packet& packet) {
  const int id = packet.ReadInt();
  const std::string username = packet.ReadString();
  const engine::Vector3 position = packet.ReadVector3();
  const Quaternion rotation = packet.ReadQuaternion();
  if (NetworkGameManager::instance) NetworkGameManager::instance->SpawnPlayer(id, username, position, rotation);
}

}  // namespace game
