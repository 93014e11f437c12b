/*
 * Owns the transport and the TCP and UDP halves that frame its bytes, and turns received bodies
 * into handler calls. Incoming data goes from a transport callback to a half's HandleData, which
 * cuts out bodies, then through QueueDispatch to Dispatch, which picks the handler by the integer
 * at the front of the body. The halves must exist before a connect, so ConnectToServer creates
 * them if Start has not. The welcome handler stores the id and then opens UDP. Work queued by the
 * failure callbacks looks for the client, where it needs one, through the static instance when it
 * runs.
 */
#include "game/net/Client.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/NetworkOptions.h"
#include "engine/scene/ComponentConfig.h"
#include "game/net/ClientHandle.h"
#include "game/net/PacketError.h"
#include "game/net/PacketIds.h"
#include "game/net/ThreadManager.h"

#ifndef UPDRAFT_SERVER_ADDRESS
#define UPDRAFT_SERVER_ADDRESS "127.0.0.1:26950"
#endif

namespace game {
namespace {

const engine::Ipv4Endpoint& DefaultServer() {
  static const engine::Ipv4Endpoint server = [] {
    const std::optional<engine::Ipv4Endpoint> e = engine::Ipv4Endpoint::Parse(UPDRAFT_SERVER_ADDRESS);
    // The build may define the address macro as text that does not parse; the literal endpoint
    // keeps the constructor supplied with a valid address even then.
    return e ? *e : engine::Ipv4Endpoint{{127, 0, 0, 1}, 26950};
  }();
  return server;
}

}  // namespace

Client::Client() : ip(DefaultServer().AddressText()), port(DefaultServer().port) {}

Client::~Client() { Shutdown(); }

void Client::Configure(engine::ComponentConfig& config) {
  config.Field("ip", ip);
  config.Field("port", port);
  if (!engine::Ipv4Endpoint::ParseAddress(ip)) config.Fail("ip", "expected a dotted IPv4 address, got '" + ip + "'");
  if (port < 1 || port > 65535) config.Fail("port", "expected a port from 1 to 65535");
}

void Client::Describe(nlohmann::json& out) const {
  out = {{"myId", myId},
         {"state", ConnectionState()},
         {"udpOpen", udp && udp->IsOpen()},
         {"ip", ip},
         {"port", port},
         {"greetings", greetings},
         {"droppedMessages", droppedMessages},
         {"droppedDatagrams", droppedDatagrams.load(std::memory_order_relaxed)},
         {"foreignDatagrams", transport_ ? transport_->ForeignDatagrams() : 0},
         {"droppedQueued", ThreadManager::Queue().Dropped()}};
}

void Client::Awake() {
  if (!engine::RegisterNetworkSingleton(instance, *this)) return;
  // An address from the network options replaces the configured one here, before Start builds the
  // UDP half from ip and port.
  if (const auto& server = engine::NetworkOptions::Server()) {
    ip = server->AddressText();
    port = server->port;
  }
}

void Client::Start() { CreateHalves(); }

void Client::OnDestroy() { Shutdown(); }

void Client::Shutdown() {
  // Both OnDestroy and the destructor come here. The second call must stop at this test, or it
  // would clear messages queued since then for another client.
  if (!transport_) return;
  transport_.reset();
  // The I/O thread is gone; what it queued for this connection must not reach a client made later.
  ThreadManager::Queue().Clear();
}

void Client::CreateHalves() {
  if (transport_) return;
  engine::NetTransport::Callbacks callbacks;
  // A new connection starts with an empty accumulator, so a partial frame left from before cannot
  // be joined to its first bytes.
  callbacks.tcpConnected = [this] { tcp->receivedData = Packet(); };
  callbacks.tcpConnectFailed = [](const std::string& error) {
    ThreadManager::ExecuteOnMainThread([error] {
      // The client is looked up when the queued call runs, not captured, because it may have been
      // destroyed in the meantime.
      if (Client* client = instance.Get()) {
        client->connectError = error;
        engine::Log::Info("Could not connect to the server at " + client->ip + ":" + std::to_string(client->port) + ": " + error);
      }
    });
  };
  callbacks.tcpData = [this](const std::uint8_t* data, std::size_t size) { return tcp->HandleData(data, size); };
  callbacks.tcpWriteFailed = [](const std::string& error) {
    ThreadManager::ExecuteOnMainThread([error] { engine::Log::Error("Error sending data to server via TCP: " + error); });
  };
  callbacks.udpDatagram = [this](const std::uint8_t* data, std::size_t size) {
    // Relaxed order is enough: the counter is only a number to report, and no other data is
    // published through it.
    if (!UDP::HandleData(data, size)) droppedDatagrams.fetch_add(1, std::memory_order_relaxed);
  };
  callbacks.udpSendFailed = [](const std::string& error) {
    ThreadManager::ExecuteOnMainThread([error] { engine::Log::Error("Error sending data to server via UDP: " + error); });
  };
  // The I/O thread calls nothing before the first connect, so the halves may follow the transport.
  transport_ = std::make_unique<engine::NetTransport>(std::move(callbacks));
  tcp = std::make_unique<TCP>(transport_.get());
  // The endpoint is fixed at this point, so later changes to ip or port do not reach the UDP half.
  // myId is held by reference, so datagrams carry the id that a later welcome stores.
  udp = std::make_unique<UDP>(transport_.get(), Server(), myId);
}

std::optional<engine::Ipv4Endpoint> Client::Server() const {
  std::optional<engine::Ipv4Endpoint> e = engine::Ipv4Endpoint::ParseAddress(ip);
  // Configure checks the same range, but ip and port are public and Awake can overwrite them, so
  // they are checked again at each use.
  if (!e || port < 1 || port > 65535) return std::nullopt;
  e->port = port;
  return e;
}

void Client::ConnectToServer() {
  CreateHalves();
  // The handler table is filled before the connect, so the first message already finds its
  // handler.
  InitializeClientData();
  const std::optional<engine::Ipv4Endpoint> server = Server();
  if (!server) {
    engine::Log::Error("The server address '" + ip + ":" + std::to_string(port) + "' is not a dotted IPv4 address with a port");
    return;
  }
  tcp->Connect(*server);
}

void Client::InitializeClientData() {
  packetHandlers = {
      {static_cast<int>(ServerPackets::welcome), ClientHandle::Welcome},
      {static_cast<int>(ServerPackets::spawnPlayer), ClientHandle::SpawnPlayer},
  };
  engine::Log::Info("Intialized packets");
}

void Client::QueueDispatch(std::vector<std::uint8_t> body) {
  ThreadManager::ExecuteOnMainThread([body = std::move(body)] { Dispatch(body); });
}

void Client::Dispatch(const std::vector<std::uint8_t>& body) {
  Packet packet(body);
  try {
    const int id = packet.ReadInt();
    const auto handler = packetHandlers.find(id);
    // A body with an unknown id is ignored without being counted in droppedMessages; that counter
    // covers only bodies whose reading threw a PacketError.
    if (handler != packetHandlers.end() && handler->second) handler->second(packet);
  } catch (const PacketError& e) {
    Client* client = instance.Get();
    if (client && client->droppedMessages++ == 0)
      engine::Log::Info(std::string("A message from the server was dropped (later ones are only counted): ") + e.what());
  } catch (...) {
    packet.Dispose();
    throw;
  }
  packet.Dispose();
}

std::string Client::ConnectionState() const {
  if (!transport_) return "created";
  switch (transport_->GetTcpState()) {
    case engine::NetTransport::TcpState::Idle: return "created";
    case engine::NetTransport::TcpState::Connecting: return "connecting";
    case engine::NetTransport::TcpState::ConnectFailed: return "connectFailed";
    // The welcome shows only while the connection is up; once reception has ended, the state is
    // receptionEnded even for a welcomed client.
    case engine::NetTransport::TcpState::Connected: return welcomed ? "welcomed" : "connected";
    case engine::NetTransport::TcpState::Ended: return "receptionEnded";
  }
  return "created";
}

// --- TCP ---

void Client::TCP::Connect(const engine::Ipv4Endpoint& server) {
  if (transport_) transport_->ConnectTcp(server, dataBufferSize);
}

int Client::TCP::LocalPort() const { return transport_ ? transport_->TcpLocalPort() : 0; }

void Client::TCP::SendData(Packet& packet) {
  // Before any connect the packet is dropped silently, without an error in the log.
  if (!transport_ || transport_->GetTcpState() == engine::NetTransport::TcpState::Idle) return;
  const std::vector<std::uint8_t>& bytes = packet.ToArray();
  const std::string error = transport_->SendTcp(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + packet.Length()));
  if (!error.empty()) engine::Log::Error("Error sending data to server via TCP: " + error);
}

bool Client::TCP::HandleData(const std::uint8_t* data, std::size_t size) {
  receivedData.SetBytes(data, size);
  for (;;) {
    const int unread = receivedData.UnreadLength();
    // The length prefix takes four bytes. A read of 13 bytes with length 6 in front queues one
    // 6-byte body and leaves 3 bytes, too few for the next length, so they wait for more data.
    if (unread < 4) {
      if (unread <= 0) receivedData.Reset(true);
      break;
    }
    const int length = receivedData.ReadInt();
    // A zero or negative length resets the accumulator and ends this pass, but the result is still
    // true, so reception goes on; only an oversized length returns false.
    if (length <= 0) {
      receivedData.Reset(true);
      break;
    }
    if (length > kMaxFrameLength) {
      receivedData.Reset(true);
      return false;
    }
    if (length > receivedData.UnreadLength()) {
      receivedData.Reset(length == 1);
      break;
    }
    QueueDispatch(receivedData.ReadBytes(length));
  }
  // What was cut is never read again; keeping it would let the accumulator grow with the stream.
  receivedData.DropReadBytes();
  return true;
}

// --- UDP ---

void Client::UDP::Connect(int localPort) {
  // A repeated welcome calls this again; the open-socket test keeps it from opening a second
  // socket or sending another registration.
  if (!transport_ || !endPoint || IsOpen()) return;
  transport_->OpenUdp(localPort, *endPoint);
  // The registration has no content of its own: SendData inserts the client id, which is all it
  // carries. The socket has to be opened first, since SendData sends nothing while IsOpen is
  // false.
  Packet registration;
  SendData(registration);
  registration.Dispose();
}

void Client::UDP::SendData(Packet& packet) {
  packet.InsertInt(myId_);
  if (!IsOpen()) return;
  const std::string error = transport_->SendUdp(packet.ToArray());
  if (!error.empty()) engine::Log::Error("Error sending data to server via UDP: " + error);
}

bool Client::UDP::HandleData(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return false;
  Packet packet(std::vector<std::uint8_t>(data, data + size));
  try {
    const int length = packet.ReadInt();
    // In a 12-byte datagram 8 bytes follow the length: a length of 9 is refused, while a length of
    // 6 is accepted and the last 2 bytes are ignored.
    if (length <= 0 || length > packet.UnreadLength()) return false;
    QueueDispatch(packet.ReadBytes(length));
    return true;
  } catch (const PacketError&) {
    return false;
  }
}

}  // namespace game
