#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A scripted game server on 127.0.0.1 for tests: a TCP listener and a UDP socket on the same port,
// one accepted client, and every wait bounded by a timeout. Plain sockets, so that tests stay off the
// transport they test.
class LoopbackServer {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Clock = std::chrono::steady_clock;

  LoopbackServer() {
    for (int attempt = 0; attempt < 50 && port_ == 0; ++attempt) {
      const int listener = socket(AF_INET, SOCK_STREAM, 0);
      const int udp = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in a = Address(0);
      socklen_t size = sizeof a;
      if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener, 4) == 0 &&
          getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) == 0) {
        const int port = ntohs(a.sin_port);
        sockaddr_in u = Address(port);
        if (bind(udp, reinterpret_cast<sockaddr*>(&u), sizeof u) == 0) {
          listener_ = listener;
          udp_ = udp;
          port_ = port;
          break;
        }
      }
      close(listener);
      close(udp);
    }
  }
  ~LoopbackServer() {
    CloseClient();
    if (listener_ >= 0) close(listener_);
    if (udp_ >= 0) close(udp_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Waits for the client's connection; false on timeout.
  bool Accept(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (!Wait(listener_, timeout)) return false;
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    client_ = accept(listener_, reinterpret_cast<sockaddr*>(&peer), &size);
    clientPort_ = ntohs(peer.sin_port);
    return client_ >= 0;
  }
  // The client's TCP port, as the server sees it.
  int ClientPort() const { return clientPort_; }

  bool Send(const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // One byte per send, with a short pause between, so that the client reads them one by one.
  bool SendByteByByte(const Bytes& bytes, std::chrono::microseconds pause = std::chrono::microseconds(500)) {
    for (std::uint8_t b : bytes) {
      if (!Send({b})) return false;
      std::this_thread::sleep_for(pause);
    }
    return true;
  }

  // Exactly `count` bytes from the client's stream, or what came before the timeout.
  Bytes Receive(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    Bytes out;
    const auto deadline = Clock::now() + timeout;
    while (out.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !Wait(client_, left)) break;
      std::uint8_t buffer[4096];
      const ssize_t n = recv(client_, buffer, std::min(sizeof buffer, count - out.size()), 0);
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }

  struct Datagram {
    Bytes bytes;
    int senderPort = 0;
  };
  std::optional<Datagram> ReceiveDatagram(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (!Wait(udp_, timeout)) return std::nullopt;
    Datagram d;
    d.bytes.resize(65536);
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t n = recvfrom(udp_, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n < 0) return std::nullopt;
    d.bytes.resize(static_cast<std::size_t>(n));
    d.senderPort = ntohs(from.sin_port);
    lastUdpPeer_ = from;
    return d;
  }
  // To the address the last datagram came from.
  bool SendDatagram(const Bytes& bytes) {
    return sendto(udp_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&lastUdpPeer_),
                  sizeof lastUdpPeer_) == static_cast<ssize_t>(bytes.size());
  }

  void CloseClient() {
    if (client_ >= 0) close(client_);
    client_ = -1;
  }

 private:
  static sockaddr_in Address(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }
  static bool Wait(int fd, std::chrono::milliseconds timeout) {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(timeout.count())) == 1;
  }

  int listener_ = -1;
  int udp_ = -1;
  int client_ = -1;
  int port_ = 0;
  int clientPort_ = 0;
  sockaddr_in lastUdpPeer_{};
};

}  // namespace testing_support
