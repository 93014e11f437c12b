#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/NetTransport.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::LoopbackServer;
using Bytes = std::vector<std::uint8_t>;

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A UDP port that was free a moment ago.
int FreeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t size = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  close(s);
  return ntohs(a.sin_port);
}

// Datagrams the transport handed on, gathered from its I/O thread.
class Received {
 public:
  void Add(const std::uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> guard(lock_);
    datagrams_.emplace_back(data, data + size);
    changed_.notify_all();
  }
  // Waits for at least `count` datagrams; returns what arrived by then.
  std::vector<Bytes> WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait_for(guard, std::chrono::seconds(10), [&] { return datagrams_.size() >= count; });
    return datagrams_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Bytes> datagrams_;
};

// The socket is bound, then connected to the server: a datagram from anyone else that lands in
// between is queued on the socket and must still not reach the game.
TEST(NetTransport, ADatagramFromAnotherSenderBetweenBindAndConnectIsDroppedAndCounted) {
  LoopbackServer server;
  ASSERT_NE(server.Port(), 0);
  const int stranger = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(stranger, 0);
  Received received;
  engine::NetTransport::Callbacks callbacks;
  callbacks.udpDatagram = [&](const std::uint8_t* data, std::size_t size) { received.Add(data, size); };
  callbacks.udpBound = [&](int localPort) {
    // Loopback delivers before sendto returns, so this datagram waits on the bound socket.
    const Bytes forged{9, 9, 9, 9};
    const sockaddr_in to = Loopback(localPort);
    sendto(stranger, forged.data(), forged.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  };
  engine::NetTransport transport(std::move(callbacks));
  transport.OpenUdp(FreeUdpPort(), *engine::Ipv4Endpoint::Parse(server.Address()));
  ASSERT_EQ(transport.SendUdp(Bytes{1, 0, 0, 0}), "");
  ASSERT_TRUE(server.ReceiveDatagram()) << "the client registers with the server";
  ASSERT_TRUE(server.SendDatagram(Bytes{4, 0, 0, 0, 2, 0, 0, 0}));

  const std::vector<Bytes> got = received.WaitFor(1);
  EXPECT_EQ(got, (std::vector<Bytes>{{4, 0, 0, 0, 2, 0, 0, 0}})) << "only the server's datagram is handed on";
  EXPECT_EQ(transport.ForeignDatagrams(), 1u);
  close(stranger);
}

}  // namespace
