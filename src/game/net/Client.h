#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/net/Ipv4Endpoint.h"
#include "engine/net/NetTransport.h"
#include "game/net/Packet.h"

namespace game {

// The link to a game server: one TCP connection and, once the server has welcomed the client, one UDP
// socket on the TCP connection's local port. Bytes arrive on the transport's I/O thread, which only
// cuts them into message bodies and queues each on the ThreadManager; the handlers in
// `packetHandlers` run on the frame thread. There is no disconnect, retry or movement traffic.
//
// Everything from the network is outside input: a frame longer than `kMaxFrameLength` ends TCP
// reception, a damaged datagram or body is dropped, and nothing a peer sends can make the buffers grow
// beyond one frame.
class Client : public engine::Component {
  UPDRAFT_COMPONENT(Client)
 public:
  using PacketHandler = std::function<void(Packet&)>;

  static inline engine::InstanceRef<Client> instance;
  static constexpr int dataBufferSize = 4096;
  static constexpr int kMaxFrameLength = 1 << 20;
  // Frame thread only; filled by InitializeClientData.
  static inline std::map<int, PacketHandler> packetHandlers;

  class TCP {
   public:
    explicit TCP(engine::NetTransport* transport) : transport_(transport) {}
    // Frame thread.
    void Connect(const engine::Ipv4Endpoint& server);
    void SendData(Packet& packet);
    int LocalPort() const;
    // I/O thread: appends what a read brought and queues every whole frame; false ends reception
    // (a frame longer than kMaxFrameLength).
    bool HandleData(const std::uint8_t* data, std::size_t size);

    // The receive accumulator: the I/O thread's alone once the connection is up.
    Packet receivedData;

   private:
    engine::NetTransport* transport_;
  };

  class UDP {
   public:
    UDP(engine::NetTransport* transport, std::optional<engine::Ipv4Endpoint> server, const int& myId)
        : endPoint(server), transport_(transport), myId_(myId) {}
    // Frame thread. Skipped when the socket is already open or the server address did not parse.
    void Connect(int localPort);
    void SendData(Packet& packet);
    bool IsOpen() const { return transport_ && transport_->UdpRequested(); }
    // I/O thread: one datagram, length then body. False when it is dropped for its framing (shorter
    // than a length, or a length it does not hold).
    static bool HandleData(const std::uint8_t* data, std::size_t size);

    std::optional<engine::Ipv4Endpoint> endPoint;

   private:
    engine::NetTransport* transport_;
    const int& myId_;
  };

  std::string ip;
  int port = 0;
  int myId = 0;
  bool welcomed = false;  // a welcome has been handled
  // Why the connection could not be made (the socket's own words), once it has failed.
  std::string connectError;
  // Bodies dropped because they could not be read. Only the first is logged: a peer must not be able
  // to flood the log (each line is written through to disk on the frame thread).
  int droppedMessages = 0;
  // Datagrams dropped for their framing; counted on the I/O thread.
  std::atomic<int> droppedDatagrams{0};
  // Greetings handled. A server may repeat its greeting without pause: only the first few are
  // logged in full, later ones as a count now and then.
  std::uint64_t greetings = 0;
  std::unique_ptr<TCP> tcp;
  std::unique_ptr<UDP> udp;

  Client();
  ~Client() override;
  void Configure(engine::ComponentConfig& config) override;
  // myId, the connection state, whether UDP is open, the server address, the greetings and what was
  // dropped: unreadable bodies, damaged datagrams, datagrams from other senders, and messages the
  // frame thread's queue had no room for.
  void Describe(nlohmann::json& out) const override;

  // Builds the handler table and starts the TCP connection.
  void ConnectToServer();
  static void InitializeClientData();
  // Frame thread: runs the handler of one received body, or drops it.
  static void Dispatch(const std::vector<std::uint8_t>& body);
  // Frame thread: queues the dispatch of one body (what the I/O thread does for each frame).
  static void QueueDispatch(std::vector<std::uint8_t> body);

  // ip and port as an endpoint; none when ip is not a dotted IPv4 address or port is out of range.
  std::optional<engine::Ipv4Endpoint> Server() const;
  // "created", "connecting", "connectFailed", "connected", "welcomed" or "receptionEnded".
  std::string ConnectionState() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CreateHalves();
  void Shutdown();

  // Declared last, so it goes first: the I/O thread is joined before the halves it calls into go.
  std::unique_ptr<engine::NetTransport> transport_;
};

}  // namespace game
