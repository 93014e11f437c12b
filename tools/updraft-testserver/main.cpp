// updraft-testserver: a small game server of our own for trying and testing the network screen.
//
// It speaks the client's wire format: every TCP frame is a 32-bit length and a body, every body starts
// with a 32-bit message id. A new TCP client gets `welcome` (a greeting and a fresh id counted from 1);
// its `welcomeReceived` (id, user name) puts it into the game: every earlier player is announced to it,
// and it is announced to every player, itself included, with `spawnPlayer`. UDP datagrams are accepted
// on the same port; a 4-byte datagram registers the sender's UDP address for its id.
//
// Each event is printed as one line on stdout (the first says which port was taken), so a test can
// follow what happened.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "engine/core/BuildInfo.h"
#include "engine/net/Ipv4Endpoint.h"
#include "game/net/Packet.h"
#include "game/net/PacketError.h"
#include "game/net/PacketIds.h"

namespace {

using asio::ip::tcp;
using asio::ip::udp;
using game::Packet;

// 1,048,576 bytes, the longest body accepted. It also bounds what a connection gathers while
// waiting for the rest of a frame.
constexpr int kMaxFrame = 1 << 20;
constexpr std::size_t kReadSize = 4096;

void Say(const std::string& line) {
  std::cout << line << std::endl;  // flushed: a test reads it while the server runs
}

// Call it once the body is complete, since the length is written from what the packet then holds.
std::vector<std::uint8_t> Frame(Packet& packet) {
  packet.WriteLength();
  return packet.ToArray();
}

// The two classes use each other: `Connection` keeps a reference to the server, and its larger
// methods are defined below `TestServer` because they call into it.
class TestServer;

// One TCP client: a read chain that cuts frames, and a write queue with one write in flight.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // The object must already belong to a `shared_ptr` when `Start` or `Send` is called, as both
  // reach `shared_from_this`.
  Connection(TestServer& server, tcp::socket socket, int id) : server_(server), socket_(std::move(socket)), id_(id) {}

  void Start();
  void Send(std::vector<std::uint8_t> bytes);
  void Close();

  int Id() const { return id_; }
  bool InGame() const { return inGame_; }
  const std::string& Username() const { return username_; }
  void EnterGame(std::string username) {
    username_ = std::move(username);
    inGame_ = true;
  }

 private:
  void Read();
  bool Cut();
  void Write();

  TestServer& server_;
  tcp::socket socket_;
  int id_;
  bool inGame_ = false;
  std::string username_;
  std::array<std::uint8_t, kReadSize> buffer_{};
  // Received bytes not yet handled. After each successful `Cut` it starts at a frame's length
  // field.
  std::vector<std::uint8_t> pending_;
  // The front element is the one being written. Adding at the back of a deque does not move it, so
  // the running write's buffer stays valid.
  std::deque<std::vector<std::uint8_t>> writes_;
};

class TestServer {
 public:
  // A given port is tried once and a failure throws. With port 0 the system offers a TCP port, and
  // if UDP cannot have the same number, both local sockets close and another is tried, up to 50
  // times.
  TestServer(asio::io_context& io, const asio::ip::address_v4& host, int port)
      : acceptor_(io), udp_(io) {
    // Port 0: take a port that is free for TCP and then check it is free for UDP as well.
    for (int attempt = 0; attempt < 50; ++attempt) {
      asio::error_code ec;
      tcp::acceptor acceptor(io);
      acceptor.open(tcp::v4());
      acceptor.set_option(tcp::acceptor::reuse_address(true));
      acceptor.bind(tcp::endpoint(host, static_cast<unsigned short>(port)), ec);
      if (ec) {
        if (port != 0) throw std::runtime_error("cannot listen on TCP port " + std::to_string(port) + ": " + ec.message());
        continue;
      }
      const unsigned short chosen = acceptor.local_endpoint().port();
      udp::socket socket(io);
      socket.open(udp::v4());
      socket.bind(udp::endpoint(host, chosen), ec);
      if (ec) {
        if (port != 0) throw std::runtime_error("cannot use UDP port " + std::to_string(port) + ": " + ec.message());
        continue;
      }
      // Listening starts only when both protocols have the port, so no client can connect to one
      // that is then given up.
      acceptor.listen();
      acceptor_ = std::move(acceptor);
      udp_ = std::move(socket);
      port_ = chosen;
      return;
    }
    throw std::runtime_error("found no port free for both TCP and UDP");
  }

  int Port() const { return port_; }

  // Keeps one accept and one UDP receive pending, each renewed by its own handler. All handlers
  // run in the single `io.run()` of `main`, so the shared members need no lock.
  void Start() {
    Accept();
    Receive();
  }

  void Remove(int id) {
    // `erase` returns 0 for an id that is already gone, so a repeated call prints nothing. The
    // connection itself lives on while a pending handler still holds it.
    if (clients_.erase(id)) Say("client " + std::to_string(id) + " left");
  }

  void Handle(Connection& from, Packet& body) {
    // These reads can throw `PacketError` on a short body; `Cut` catches it and goes on with the
    // next frame.
    const int messageId = body.ReadInt();
    if (messageId != static_cast<int>(game::ClientPackets::welcomeReceived)) return;
    const int claimed = body.ReadInt();
    const std::string username = body.ReadString();
    Say("client " + std::to_string(from.Id()) + " welcomeReceived id " + std::to_string(claimed) + " name '" + username + "'");
    // A wrong id or a second `welcomeReceived` has been printed but changes nothing, so a player
    // is announced only once.
    if (claimed != from.Id() || from.InGame()) return;
    // Must come before the loops: `Spawn` needs the name, and the second loop reaches the new
    // player only because it now counts as in the game. With 1 and 2 playing, client 3 receives
    // spawns 1, 2 and 3, while 1 and 2 receive spawn 3.
    from.EnterGame(username);
    for (auto& [id, other] : clients_)
      if (other->InGame() && id != from.Id()) from.Send(Spawn(*other));
    const std::vector<std::uint8_t> spawn = Spawn(from);
    for (auto& [id, other] : clients_)
      if (other->InGame()) other->Send(spawn);
  }

 private:
  std::vector<std::uint8_t> Spawn(const Connection& player) {
    Packet p(static_cast<int>(game::ServerPackets::spawnPlayer));
    p.Write(static_cast<std::int32_t>(player.Id()));
    p.Write(player.Username());
    // Four places in a row: ids 1 to 4 stand at x = -2, -0.5, 1 and 2.5, and id 5 is back at -2.
    p.Write(engine::Vector3{-2.0f + 1.5f * static_cast<float>((player.Id() - 1) % 4), 0.0f, 0.0f});
    p.Write(game::Quaternion{0, 0, 0, 1});
    return Frame(p);
  }

  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
      if (!ec) {
        const int id = nextId_++;
        auto connection = std::make_shared<Connection>(*this, std::move(socket), id);
        clients_[id] = connection;
        Say("client " + std::to_string(id) + " connected");
        // Reading may start before the welcome is queued: its handler cannot run until this one
        // returns, so the welcome is still the first message sent.
        connection->Start();
        Packet welcome(static_cast<int>(game::ServerPackets::welcome));
        welcome.Write("Welcome to the Updraft test server!");
        welcome.Write(static_cast<std::int32_t>(id));
        connection->Send(Frame(welcome));
      }
      // A failed accept does not end the chain; only a closed acceptor does.
      if (acceptor_.is_open()) Accept();
    });
  }

  void Receive() {
    udp_.async_receive_from(asio::buffer(datagram_), sender_, [this](const asio::error_code& ec, std::size_t n) {
      // Aborted means the socket was closed or the receive cancelled, so the chain ends. After
      // other errors it goes on, as one bad datagram says nothing about the next.
      if (ec == asio::error::operation_aborted) return;
      // An id takes 4 bytes, so shorter datagrams are dropped before `ReadInt`. Longer ones and
      // unknown ids print nothing.
      if (!ec && n >= 4) {
        Packet p(std::vector<std::uint8_t>(datagram_.begin(), datagram_.begin() + static_cast<std::ptrdiff_t>(n)));
        const int id = p.ReadInt();
        const auto client = clients_.find(id);
        if (n == 4 && client != clients_.end())
          Say("client " + std::to_string(id) + " udp registered from port " + std::to_string(sender_.port()));
      }
      Receive();
    });
  }

  tcp::acceptor acceptor_;
  udp::socket udp_;
  int port_ = 0;
  int nextId_ = 1;
  // Holds every connected client, including those not yet in the game, which is why the loops in
  // `Handle` test `InGame`.
  std::map<int, std::shared_ptr<Connection>> clients_;
  // Larger than any UDP payload over IPv4, so no datagram is cut short. It and `sender_` are
  // reused, so a handler must finish with them before calling `Receive` again.
  std::array<std::uint8_t, 65536> datagram_{};
  udp::endpoint sender_;
};

void Connection::Start() { Read(); }

void Connection::Read() {
  // The handler's copy keeps the connection alive until it has run, even if the server's map has
  // dropped it by then.
  auto self = shared_from_this();
  socket_.async_read_some(asio::buffer(buffer_), [this, self](const asio::error_code& ec, std::size_t n) {
    if (ec || n == 0) {
      server_.Remove(id_);
      return;
    }
    pending_.insert(pending_.end(), buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
    // After a bad length the start of the next frame is unknown, so the connection is closed
    // instead of read further.
    if (!Cut()) {
      Say("client " + std::to_string(id_) + " sent a malformed frame");
      Close();
      server_.Remove(id_);
      return;
    }
    Read();
  });
}

// Cuts and handles every whole frame; false on a length that no client sends.
bool Connection::Cut() {
  std::size_t at = 0;
  // `at` never passes the end, so the unsigned subtraction cannot wrap. With 14 bytes pending, a
  // frame of length 6 takes 10; if the last 4 announce a length of 20, the loop breaks and keeps
  // them for the next read.
  while (pending_.size() - at >= 4) {
    std::int32_t length = 0;
    // Copied because the bytes may not be aligned for an integer; the value is read in the host's
    // byte order and does not count its own 4 bytes.
    std::memcpy(&length, pending_.data() + at, 4);
    if (length <= 0 || length > kMaxFrame) return false;
    if (pending_.size() - at - 4 < static_cast<std::size_t>(length)) break;
    const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(at + 4);
    Packet body(std::vector<std::uint8_t>(begin, begin + length));
    try {
      server_.Handle(*this, body);
    } catch (const game::PacketError& e) {
      // The length was good, so the next frame can still be found and the client stays connected.
      Say("client " + std::to_string(id_) + " sent a message that could not be read: " + e.what());
    }
    at += 4 + static_cast<std::size_t>(length);
  }
  // Handled frames are removed together after the loop, which moves the remaining bytes only once.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

void Connection::Send(std::vector<std::uint8_t> bytes) {
  writes_.push_back(std::move(bytes));
  // A size of 1 means that nothing was being written; otherwise the running write's handler takes
  // this one in turn. Two writes at once could mix their bytes on the socket.
  if (writes_.size() == 1) Write();
}

void Connection::Write() {
  auto self = shared_from_this();
  asio::async_write(socket_, asio::buffer(writes_.front()), [this, self](const asio::error_code& ec, std::size_t) {
    if (ec) {
      // What is queued can no longer be delivered. Removing the client is left to the read chain.
      writes_.clear();
      return;
    }
    writes_.pop_front();
    if (!writes_.empty()) Write();
  });
}

void Connection::Close() {
  asio::error_code ignored;
  socket_.close(ignored);
}

// Returns 2, the exit status for bad arguments; `--help` ignores it and returns 0.
int Usage(const std::string& message) {
  std::cerr << "updraft-testserver: " << message << "\n"
            << "Usage: updraft-testserver [--port N] [--host A.B.C.D] [--lifetime SECONDS]\n"
               "  --port N          TCP and UDP port (default 26950; 0 picks one free for both)\n"
               "  --host A.B.C.D    address to listen on (default 127.0.0.1)\n"
               "  --lifetime S      stop after S seconds (default: run until stopped)\n";
  return 2;
}

bool WholeNumber(const std::string& s, int max, int& out) {
  // At most six digits keep the value within 999999, so `stoi` cannot throw. Signs and spaces are
  // refused; `007` gives 7. `out` is also set when the value is above `max`, so callers must check
  // the result.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(s);
  return out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  // Writing to a pipe whose reader has gone then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  int port = 26950;
  int lifetime = 0;
  engine::Ipv4Endpoint host{{127, 0, 0, 1}, 0};
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Empty when the flag comes last, which the number check refuses. A flag that takes a value
    // skips it with `++i`.
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (flag == "--port") {
      if (!WholeNumber(value, 65535, port)) return Usage("--port needs a number from 0 to 65535");
      ++i;
    } else if (flag == "--host") {
      const auto parsed = engine::Ipv4Endpoint::ParseAddress(value);
      if (!parsed) return Usage("--host needs a dotted IPv4 address");
      host = *parsed;
      ++i;
    } else if (flag == "--lifetime") {
      // 0 is refused because it stands for no time limit below.
      if (!WholeNumber(value, 86400, lifetime) || lifetime == 0) return Usage("--lifetime needs a number of seconds from 1");
      ++i;
    } else if (flag == "--version") {
      std::cout << "updraft-testserver " << engine::BuildInfo::Version() << "\n";
      return 0;
    } else if (flag == "--help" || flag == "-h") {
      Usage("a test server for the network screen");
      return 0;
    } else {
      return Usage("unknown argument '" + flag + "'");
    }
  }
  try {
    // Declared before the server, signal set and timer, so it is destroyed after them; sockets and
    // timers must not outlive their context.
    asio::io_context io;
    TestServer server(io, asio::ip::address_v4(host.address), port);
    server.Start();
    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&io](const asio::error_code&, int) { io.stop(); });
    asio::steady_timer timer(io);
    if (lifetime > 0) {
      timer.expires_after(std::chrono::seconds(lifetime));
      timer.async_wait([&io](const asio::error_code& ec) {
        if (!ec) io.stop();
      });
    }
    // Printed once the ports are bound, so with `--port 0` it shows the number actually taken.
    Say("listening on " + host.AddressText() + ":" + std::to_string(server.Port()));
    // Blocks until a signal or the timer calls `stop`, as the accept and receive chains keep work
    // pending.
    io.run();
  } catch (const std::exception& e) {
    std::cerr << "updraft-testserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
