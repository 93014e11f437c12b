/*
 * Frames each outgoing message with its length and hands it to the client's TCP or UDP connection.
 * When the client or that connection is absent, the message is dropped silently.
 */
#include "game/net/ClientSend.h"

#include "engine/ui/InputField.h"
#include "game/net/Client.h"
#include "game/net/NetworkUIManager.h"
#include "game/net/PacketIds.h"

namespace game {

void ClientSend::SendTCPData(Packet& packet) {
  packet.WriteLength();
  if (Client::instance && Client::instance->tcp) Client::instance->tcp->SendData(packet);
}

void ClientSend::SendUDPData(Packet& packet) {
  packet.WriteLength();
  if (Client::instance && Client::instance->udp) Client::instance->udp->SendData(packet);
}

void ClientSend::WelcomeReceived() {
  if (!Client::instance) return;
  Packet packet(static_cast<int>(ClientPackets::welcomeReceived));
  packet.Write(static_cast<std::int32_t>(Client::instance->myId));
  const NetworkUIManager* ui = NetworkUIManager::instance.Get();
  // With no screen or no name field the answer still goes out, carrying an empty name.
  const engine::InputField* field = ui ? ui->usernameField.Get() : nullptr;
  packet.Write(field ? field->text : std::string());
  SendTCPData(packet);
  packet.Dispose();
}

}  // namespace game
