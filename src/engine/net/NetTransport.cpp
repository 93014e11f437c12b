/*
 * Passes requests from the frame thread to a single I/O thread by posting lambdas to an asio
 * context, so the sockets and the write queue need no lock. On that thread each read, write or
 * receive is started alone, and its completion starts the next one, which makes three independent
 * chains. Results travel back through guarded callbacks and a few atomics that the frame thread
 * polls. The destructor touches the sockets from outside only after the I/O thread has been
 * joined.
 */
#include "engine/net/NetTransport.h"

#include <array>
#include <atomic>
#include <deque>
#include <exception>
#include <thread>

#include <asio.hpp>

namespace engine {
namespace {

using asio::ip::tcp;
using asio::ip::udp;

// Writes waiting behind the one in flight; a server that stops reading cannot make them pile up.
constexpr std::size_t kMaxQueuedWriteBytes = 8u << 20;
// Consecutive UDP receive errors after which the receive chain gives up (a socket that keeps failing
// would otherwise spin the I/O thread).
constexpr int kMaxUdpErrorsInARow = 64;
// A UDP length field has 16 bits, so no datagram can be cut short by this buffer.
constexpr std::size_t kMaxDatagram = 65536;

asio::ip::address_v4 ToAsio(const Ipv4Endpoint& e) { return asio::ip::address_v4(e.address); }

// Runs a callback so that nothing it throws can end the I/O thread.
template <class F, class... Args>
auto Guarded(const F& f, bool fallback, Args&&... args) {
  // An empty callback, one that throws and one that returns nothing all yield `fallback`. For
  // tcpData the fallback is false, so a missing or throwing handler ends reception.
  try {
    if (f) {
      if constexpr (std::is_same_v<decltype(f(std::forward<Args>(args)...)), bool>)
        return f(std::forward<Args>(args)...);
      else
        f(std::forward<Args>(args)...);
    }
  } catch (...) {
  }
  return fallback;
}

}  // namespace

struct NetTransport::Impl {
  explicit Impl(Callbacks cb) : callbacks(std::move(cb)) {}

  Callbacks callbacks;
  // Declared before the sockets so that it is destroyed after them; they refer to it until their
  // own destruction.
  asio::io_context io;
  // Keeps io.run() from returning while nothing is pending; without it the thread could end before
  // the first request is posted.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::socket tcpSocket{io};
  udp::socket udpSocket{io};
  std::thread thread;

  // Frame thread only.
  bool connectRequested = false;
  bool udpRequested = false;

  // Read from any thread.
  std::atomic<TcpState> tcpState{TcpState::Idle};
  std::atomic<int> localPort{0};
  std::atomic<std::size_t> foreignDatagrams{0};

  // I/O thread only.
  std::vector<std::uint8_t> readBuffer;
  std::deque<std::vector<std::uint8_t>> writes;
  // Includes the write in flight, whose bytes are subtracted only when it completes.
  std::size_t queuedBytes = 0;
  bool writing = false;
  std::array<std::uint8_t, kMaxDatagram> datagram{};
  udp::endpoint datagramSender;
  udp::endpoint udpServer;
  int udpErrorsInARow = 0;

  // An exception from a handler leaves io.run() but does not stop the context, so run() can simply
  // be entered again. A normal return means the context was stopped or ran out of work.
  void Run() {
    for (;;) {
      try {
        io.run();
        return;
      } catch (...) {
        // A completion threw past its own guard; keep serving the others.
      }
    }
  }

  void StartConnect(tcp::endpoint server, int bufferSize) {
    asio::error_code ec;
    tcpSocket.open(tcp::v4(), ec);
    // The buffer sizes go in before connecting because TCP settles its window scaling during the
    // handshake. Each step is skipped after a failure, so `ec` keeps the first error.
    if (!ec) tcpSocket.set_option(asio::socket_base::receive_buffer_size(bufferSize), ec);
    if (!ec) tcpSocket.set_option(asio::socket_base::send_buffer_size(bufferSize), ec);
    if (ec) {
      tcpState = TcpState::ConnectFailed;
      Guarded(callbacks.tcpConnectFailed, false, ec.message());
      return;
    }
    readBuffer.assign(static_cast<std::size_t>(bufferSize), 0);
    tcpSocket.async_connect(server, [this](const asio::error_code& error) {
      if (error || !tcpSocket.is_open()) {
        tcpState = TcpState::ConnectFailed;
        Guarded(callbacks.tcpConnectFailed, false, error ? error.message() : std::string("the socket closed"));
        return;
      }
      asio::error_code portError;
      const tcp::endpoint local = tcpSocket.local_endpoint(portError);
      localPort = portError ? 0 : local.port();
      // The callback runs and the port is stored while the state is still Connecting. Whoever
      // reads Connected can therefore rely on both being done, and SendTcp refuses bytes until
      // then.
      Guarded(callbacks.tcpConnected, false);
      tcpState = TcpState::Connected;
      StartRead();
    });
  }

  void StartRead() {
    tcpSocket.async_read_some(asio::buffer(readBuffer), [this](const asio::error_code& error, std::size_t n) {
      // No callback reports the end of the stream; it shows only in GetTcpState. Not calling
      // StartRead again is what ends the chain.
      if (error || n == 0) {
        tcpState = TcpState::Ended;
        return;
      }
      // The pointer leads into readBuffer, which the next read overwrites, so the callback must
      // copy what it wants to keep.
      if (!Guarded(callbacks.tcpData, false, readBuffer.data(), n)) {
        tcpState = TcpState::Ended;
        asio::error_code ignored;
        // Only the receiving half is shut down, so queued and later writes still go out.
        tcpSocket.shutdown(tcp::socket::shutdown_receive, ignored);
        return;
      }
      StartRead();
    });
  }

  void QueueWrite(std::vector<std::uint8_t> bytes) {
    // A write that does not fit is refused whole and the earlier ones stay queued. The cap is
    // 8,388,608 bytes: with 8,000,000 queued, 400,000 more are refused.
    if (queuedBytes + bytes.size() > kMaxQueuedWriteBytes) {
      Guarded(callbacks.tcpWriteFailed, false, std::string("too much data is waiting to be sent"));
      return;
    }
    queuedBytes += bytes.size();
    writes.push_back(std::move(bytes));
    if (!writing) StartWrite();
  }

  void StartWrite() {
    writing = true;
    // async_write finishes only when the whole buffer is sent or an error occurs, so messages
    // never interleave. The front element must stay in place until then; push_back on a deque does
    // not move it.
    asio::async_write(tcpSocket, asio::buffer(writes.front()), [this](const asio::error_code& error, std::size_t) {
      queuedBytes -= writes.front().size();
      writes.pop_front();
      if (error) {
        // The stream is broken: what waits behind this write would fail the same way.
        writes.clear();
        queuedBytes = 0;
        Guarded(callbacks.tcpWriteFailed, false, error.message());
      }
      if (writes.empty()) {
        writing = false;
        return;
      }
      StartWrite();
    });
  }

  void StartUdp(int port, udp::endpoint server) {
    asio::error_code ec;
    udpSocket.open(udp::v4(), ec);
    if (!ec) udpSocket.bind(udp::endpoint(udp::v4(), static_cast<unsigned short>(port)), ec);
    if (!ec) Guarded(callbacks.udpBound, false, port);
    if (!ec) udpSocket.connect(server, ec);
    // A failure here calls no callback. The closed socket makes each later Send report through
    // udpSendFailed instead.
    if (ec) {
      asio::error_code ignored;
      udpSocket.close(ignored);
      return;
    }
    udpServer = server;
    StartReceive();
  }

  void StartReceive() {
    // Once connected the socket hears only the server, but what arrived between bind and connect is
    // still queued: the sender is checked on every datagram.
    udpSocket.async_receive_from(asio::buffer(datagram), datagramSender, [this](const asio::error_code& error, std::size_t n) {
      if (error == asio::error::operation_aborted || !udpSocket.is_open()) return;
      if (error) {
        // An earlier send that the server's host refused shows up here; the chain goes on.
        if (++udpErrorsInARow < kMaxUdpErrorsInARow) StartReceive();
        return;
      }
      udpErrorsInARow = 0;
      if (datagramSender != udpServer) {
        foreignDatagrams.fetch_add(1, std::memory_order_relaxed);
        StartReceive();
        return;
      }
      // Copied before the next receive starts, since that one may write into the same buffer. Its
      // handler cannot overtake this callback, because both run on the one I/O thread.
      std::vector<std::uint8_t> copy(datagram.begin(), datagram.begin() + static_cast<std::ptrdiff_t>(n));
      StartReceive();
      Guarded(callbacks.udpDatagram, false, copy.data(), copy.size());
    });
  }

  void Send(std::shared_ptr<std::vector<std::uint8_t>> bytes) {
    if (!udpSocket.is_open()) {
      Guarded(callbacks.udpSendFailed, false, std::string("the UDP socket is not open"));
      return;
    }
    // The lambda holds `bytes` so that the buffer outlives the asynchronous send.
    udpSocket.async_send(asio::buffer(*bytes), [this, bytes](const asio::error_code& error, std::size_t) {
      if (error && error != asio::error::operation_aborted) Guarded(callbacks.udpSendFailed, false, error.message());
    });
  }
};

NetTransport::NetTransport(Callbacks callbacks) : impl_(std::make_unique<Impl>(std::move(callbacks))) {
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

NetTransport::~NetTransport() {
  impl_->work.reset();
  // Pending reads would keep run() going even without the work guard, so the context is stopped
  // outright; writes still queued are dropped.
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  asio::error_code ignored;
  impl_->tcpSocket.close(ignored);
  impl_->udpSocket.close(ignored);
}

void NetTransport::ConnectTcp(const Ipv4Endpoint& server, int bufferSize) {
  // The flag is never cleared, so a transport makes one connection attempt, even if that fails.
  if (impl_->connectRequested) return;
  impl_->connectRequested = true;
  // Set before posting, so that it cannot overwrite a result from the I/O thread.
  impl_->tcpState = TcpState::Connecting;
  const tcp::endpoint endpoint(ToAsio(server), static_cast<unsigned short>(server.port));
  asio::post(impl_->io, [impl = impl_.get(), endpoint, bufferSize] { impl->StartConnect(endpoint, bufferSize); });
}

std::string NetTransport::SendTcp(std::vector<std::uint8_t> bytes) {
  // Reception may have ended while the stream still takes writes.
  const TcpState state = impl_->tcpState;
  if (state != TcpState::Connected && state != TcpState::Ended) return "there is no connection to the server";
  asio::post(impl_->io, [impl = impl_.get(), bytes = std::move(bytes)]() mutable { impl->QueueWrite(std::move(bytes)); });
  // An empty text means queued, not sent; later failures arrive through tcpWriteFailed.
  return {};
}

NetTransport::TcpState NetTransport::GetTcpState() const { return impl_->tcpState; }

int NetTransport::TcpLocalPort() const { return impl_->localPort; }

void NetTransport::OpenUdp(int localPort, const Ipv4Endpoint& server) {
  if (impl_->udpRequested) return;
  impl_->udpRequested = true;
  const udp::endpoint endpoint(ToAsio(server), static_cast<unsigned short>(server.port));
  asio::post(impl_->io, [impl = impl_.get(), localPort, endpoint] { impl->StartUdp(localPort, endpoint); });
}

bool NetTransport::UdpRequested() const { return impl_->udpRequested; }

std::size_t NetTransport::ForeignDatagrams() const { return impl_->foreignDatagrams.load(std::memory_order_relaxed); }

std::string NetTransport::SendUdp(std::vector<std::uint8_t> bytes) {
  if (!impl_->udpRequested) return "the UDP socket is not open";
  auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  // Runs after the StartUdp posted earlier, so a send right after OpenUdp finds the socket already
  // set up.
  asio::post(impl_->io, [impl = impl_.get(), shared] { impl->Send(shared); });
  return {};
}

}  // namespace engine
