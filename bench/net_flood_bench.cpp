// The network screen's frame while its server greets without pause: a flooding peer must not cost
// the frame its pace (the goal: the slowest frame stays well inside the 16.7 ms of a 60 Hz display). The
// yardstick is the same screen connected to a quiet server, from the same run. Ten seconds of
// frames each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "game/net/NetTestWorld.h"
#include "support/LoopbackServer.h"
#include "support/ServerMessages.h"

namespace {

using testing_support::Bytes;

// A greeting flood: the same welcome frame over and over, while the client's answers are read off
// so that its writes never back up.
class Flood {
 public:
  explicit Flood(testing_support::LoopbackServer& server) : server_(server) {
    Bytes burst;
    for (int i = 0; i < 256; ++i) burst = testing_support::Joined({burst, testing_support::WelcomeFrame("hello", 7)});
    sender_ = std::thread([this, burst] {
      while (!stop_ && server_.Send(burst)) {
      }
    });
    reader_ = std::thread([this] {
      while (!stop_) server_.Receive(1 << 16, std::chrono::milliseconds(20));
    });
  }
  ~Flood() {
    stop_ = true;
    server_.CloseClient();
    sender_.join();
    reader_.join();
  }

 private:
  testing_support::LoopbackServer& server_;
  std::atomic<bool> stop_{false};
  std::thread sender_;
  std::thread reader_;
};

void RunFrames(benchmark::State& state, bool flooded) {
  net_test::NetWorld world;
  testing_support::LoopbackServer server;
  world.PointAt(server.Address());
  world.engine_.Frames(1);
  world.field->Type("bench");
  world.ui->ConnectToServer();
  if (!server.Accept()) {
    state.SkipWithError("the client did not connect");
    return;
  }
  server.Send(testing_support::WelcomeFrame("hi", 1));
  world.FramesUntil([&] { return world.client->welcomed; });
  std::unique_ptr<Flood> flood;
  if (flooded) flood = std::make_unique<Flood>(server);
  // Let the queue fill up to its cap.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.engine_.Frames(1);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowestFrameMs"] = slowest;
  state.counters["greetings"] = static_cast<double>(world.client->greetings);
  state.counters["droppedQueued"] = static_cast<double>(game::ThreadManager::Queue().Dropped());
}

void BM_NetworkScreenFrameQuietServer(benchmark::State& state) { RunFrames(state, false); }
void BM_NetworkScreenFrameGreetingFlood(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_NetworkScreenFrameQuietServer)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_NetworkScreenFrameGreetingFlood)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
