#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Ipv4Endpoint.h"

namespace engine {

// A client's link to a game server: one TCP stream and one UDP socket, driven by an I/O thread of its
// own (the only place the socket library appears). The calls below come from the frame thread and only
// hand requests to the I/O thread; every socket operation runs there. The callbacks run on the I/O
// thread and must do no more than copy, cut and queue; one that throws is caught there, so the I/O
// thread goes on.
//
// Reception: one TCP read of at most the buffer size is outstanding at a time; a read of 0 bytes, a
// read error or a callback asking to stop ends TCP reception for good. UDP keeps one receive
// outstanding and survives receive errors; it hands on only datagrams whose sender is the server
// (binding and connecting the socket are two steps, and a datagram from anyone that arrives between
// them would otherwise get through) and counts the others. Writes: each gets its own copy of the bytes; one TCP write
// is outstanding at a time, the rest wait their turn, and the wait is capped.
//
// Destruction stops the I/O thread, joins it and closes both sockets: no callback runs after it.
class NetTransport {
 public:
  enum class TcpState { Idle, Connecting, Connected, ConnectFailed, Ended };

  struct Callbacks {
    // The connection is up; called before the first read.
    std::function<void()> tcpConnected;
    // The connection could not be made; nothing is retried.
    std::function<void(const std::string& error)> tcpConnectFailed;
    // n bytes arrived on the stream. Return false to end reception.
    std::function<bool(const std::uint8_t* data, std::size_t size)> tcpData;
    // A write failed, or too much was waiting to be written; the bytes are not resent.
    std::function<void(const std::string& error)> tcpWriteFailed;
    // One datagram from the server.
    std::function<void(const std::uint8_t* data, std::size_t size)> udpDatagram;
    std::function<void(const std::string& error)> udpSendFailed;
    // The UDP socket is bound to its local port and not yet connected to the server. Tests use this
    // moment to send from elsewhere; the game leaves it empty.
    std::function<void(int localPort)> udpBound;
  };

  explicit NetTransport(Callbacks callbacks);
  ~NetTransport();
  NetTransport(const NetTransport&) = delete;
  NetTransport& operator=(const NetTransport&) = delete;

  // Starts the connection; a second call while one exists does nothing. `bufferSize` is the socket's
  // receive and send buffer size and the size of each read.
  void ConnectTcp(const Ipv4Endpoint& server, int bufferSize);
  // Queues the bytes for the stream (also after reception has ended). Returns the reason when there
  // is no connection to write on, else an empty text.
  std::string SendTcp(std::vector<std::uint8_t> bytes);
  TcpState GetTcpState() const;
  // The local port of the connected stream; 0 before the connection is up.
  int TcpLocalPort() const;

  // Opens the UDP socket on `localPort`, with the server as its only remote. A second call does nothing.
  void OpenUdp(int localPort, const Ipv4Endpoint& server);
  bool UdpRequested() const;
  // Queues one datagram. Returns the reason when no UDP socket was asked for, else an empty text.
  std::string SendUdp(std::vector<std::uint8_t> bytes);
  // Datagrams dropped because they came from another sender than the server; any thread.
  std::size_t ForeignDatagrams() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
