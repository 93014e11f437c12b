/*
 * Feeds raw bytes to the client's TCP and UDP receive functions and checks which packets come out,
 * as pairs of identifier and int. Cut bodies wait in the ThreadManager's queue, and the handlers
 * registered by the fixture record them once that queue is run. TCP tests share one stream object
 * per test, so bytes left by one read affect the next, while each datagram is judged by itself.
 * The queue and the handler table are static, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "game/net/Client.h"
#include "game/net/ThreadManager.h"
#include "support/QuietLog.h"
#include "support/ServerMessages.h"
#include "support/TestEngine.h"

namespace {

using game::Client;
using game::Packet;
using game::ThreadManager;
using testing_support::Bytes;
using testing_support::Joined;

// A body with the given identifier and one int.
Bytes Message(int id, int value) {
  // The identifier goes in first and Framed puts the length in front, giving 12 bytes: Message(1,
  // 10) is 8, 1 and 10, each as a four-byte little-endian int. The split points used in the tests
  // count on this layout.
  Packet p(id);
  p.Write(static_cast<std::int32_t>(value));
  return testing_support::Framed(p);
}

// The cutting of the TCP stream and of UDP datagrams, observed through the handlers that the cut
// bodies reach once the frame thread runs the queue. No sockets: the bytes are handed in as the I/O
// thread would hand them.
class FrameCuttingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ThreadManager::Queue().Clear();
    Client::packetHandlers = {
        {1, [this](Packet& p) { received_.push_back({1, p.ReadInt()}); }},
        {2, [this](Packet& p) { received_.push_back({2, p.ReadInt()}); }},
    };
  }
  void TearDown() override {
    // The handlers capture this fixture, so they must leave the static table before it is
    // destroyed.
    Client::packetHandlers.clear();
    ThreadManager::Queue().Clear();
  }

  // One read, then one frame's run of the queue; returns what reached the handlers in that frame.
  std::vector<std::pair<int, int>> Read(const Bytes& bytes) {
    EXPECT_TRUE(tcp_.HandleData(bytes.data(), bytes.size()));
    // Clearing after HandleData and before UpdateMain means a handler called directly by
    // HandleData would lose its record and fail the test. What is returned came from the queue.
    received_.clear();
    ThreadManager::UpdateMain();
    return received_;
  }
  std::vector<std::pair<int, int>> Datagram(const Bytes& bytes) {
    Client::UDP::HandleData(bytes.data(), bytes.size());
    received_.clear();
    ThreadManager::UpdateMain();
    return received_;
  }

  using Got = std::vector<std::pair<int, int>>;
  testing_support::QuietLog quiet_;
  testing_support::TestEngine engine_;
  // One stream for the whole test, since its receivedData has to carry an unfinished frame from
  // one Read to the next.
  Client::TCP tcp_{nullptr};
  Got received_;
};

TEST_F(FrameCuttingTest, FramesAreCutWhereverTheReadsEnd) {
  EXPECT_EQ(Read(Joined({Message(1, 10), Message(2, 20)})), (Got{{1, 10}, {2, 20}})) << "two frames in one read, in order, in one frame";

  const Bytes split = Message(1, 30);
  // Six bytes are the whole length and the first two bytes of the identifier, so the length is
  // known but the body is not complete.
  EXPECT_EQ(Read(Bytes(split.begin(), split.begin() + 6)), Got{}) << "half a frame waits";
  EXPECT_EQ(Read(Bytes(split.begin() + 6, split.end())), (Got{{1, 30}})) << "and is dispatched once, after the rest";

  const Bytes next = Message(2, 40);
  EXPECT_EQ(Read(Joined({Message(1, 31), Bytes(next.begin(), next.begin() + 2)})), (Got{{1, 31}}))
      << "a read ending two bytes into the next length";
  EXPECT_EQ(Read(Bytes(next.begin() + 2, next.end())), (Got{{2, 40}})) << "keeps them for the next read";

  const Bytes byByte = Message(1, 50);
  // The loop stops before the last byte: 11 of the 12 reads must deliver nothing, and the one
  // after the loop completes the frame.
  for (std::size_t i = 0; i + 1 < byByte.size(); ++i) EXPECT_EQ(Read({byByte[i]}), Got{}) << "byte " << i;
  EXPECT_EQ(Read({byByte.back()}), (Got{{1, 50}})) << "a frame sent byte by byte arrives once";
  EXPECT_EQ(tcp_.receivedData.Length(), 0) << "a read that ends on a frame boundary empties the accumulator";
}

TEST_F(FrameCuttingTest, InvalidLengthsEmptyTheAccumulator) {
  // Message(2, 2) is well formed but lost, because after a bad length there is no telling where
  // the next frame starts. The stream recovers here because the next read begins exactly on a
  // frame.
  EXPECT_EQ(Read(Joined({Message(1, 1), Bytes{0, 0, 0, 0}, Message(2, 2)})), (Got{{1, 1}}))
      << "a zero length drops the rest of its read";
  EXPECT_EQ(Read(Message(2, 3)), (Got{{2, 3}})) << "and the stream goes on with the next read";

  EXPECT_EQ(Read(Joined({Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Message(2, 4)})), Got{}) << "a negative length likewise";
  EXPECT_EQ(Read(Message(2, 5)), (Got{{2, 5}}));

  // If this length were kept, the first byte of the next read, an 8, would become its one-byte
  // body and the following bytes would be cut at the wrong places.
  EXPECT_EQ(Read(Bytes{1, 0, 0, 0}), Got{}) << "a length of 1 with nothing after it";
  EXPECT_EQ(Read(Message(1, 6)), (Got{{1, 6}})) << "was dropped, so the next frame is not taken as its body";
}

TEST_F(FrameCuttingTest, BadBodiesAreDroppedWithoutHarm) {
  Packet unknown(3);
  unknown.Write(std::int32_t{99});
  EXPECT_EQ(Read(Joined({testing_support::Framed(unknown), Message(1, 7)})), (Got{{1, 7}})) << "identifier 3 has no handler";

  // The length of 2 is honoured, so cutting resumes at the right byte even though two bytes cannot
  // hold a four-byte identifier.
  EXPECT_EQ(Read(Joined({Bytes{2, 0, 0, 0, 1, 0}, Message(2, 8)})), (Got{{2, 8}})) << "a body too short for its identifier";
  // The body holds identifier 1 and nothing else, so the handler's ReadInt throws before push_back
  // runs and no pair is recorded for it.
  EXPECT_EQ(Read(Joined({Bytes{4, 0, 0, 0, 1, 0, 0, 0}, Message(2, 9)})), (Got{{2, 9}})) << "a handler whose read fails";
  EXPECT_EQ(Read(Joined({Bytes{1, 0, 0, 0, 0x01}, Message(1, 10)})), (Got{{1, 10}})) << "a body of one byte";
}

TEST_F(FrameCuttingTest, AnOversizedLengthEndsReceptionAndTheAccumulatorStaysSmall) {
  // A stream of whole frames, each read ending inside the next frame, never lets the bytes already
  // cut pile up.
  const Bytes frame = Message(1, 0);
  Bytes carry;
  for (int i = 0; i < 2000; ++i) {
    // The first read is 12 + 5 = 17 bytes; later ones are the missing 7 plus 5 of the next frame.
    // Each leaves 5 bytes over, well within the limit of one frame checked below.
    Bytes read = Joined({Bytes(frame.begin() + static_cast<long>(carry.size()), frame.end()), Bytes(frame.begin(), frame.begin() + 5)});
    ASSERT_TRUE(tcp_.HandleData(read.data(), read.size()));
    carry.assign(frame.begin(), frame.begin() + 5);
    ASSERT_LE(tcp_.receivedData.Length(), static_cast<int>(frame.size())) << "read " << i;
  }
  ThreadManager::UpdateMain();

  const Bytes overCap = {1, 0, 0x10, 0, 1};  // 1 MiB and one byte
  // A new stream is needed because tcp_ still holds five bytes of an unfinished frame, which would
  // be read in front of these.
  Client::TCP stream(nullptr);
  EXPECT_FALSE(stream.HandleData(overCap.data(), overCap.size())) << "a frame over 1 MiB ends reception";
  // The third byte, 0x10, makes the length 0x100000, or 1048576, which is the largest accepted;
  // overCap is one more.
  const Bytes atCap = {0, 0, 0x10, 0, 1};
  Client::TCP other(nullptr);
  EXPECT_TRUE(other.HandleData(atCap.data(), atCap.size())) << "a frame of 1 MiB is waited for";
}

TEST_F(FrameCuttingTest, DatagramsCarryOneLengthAndBody) {
  EXPECT_EQ(Datagram(Message(1, 11)), (Got{{1, 11}}));
  EXPECT_EQ(Datagram({1, 0, 0}), Got{}) << "a datagram of 3 bytes is ignored";
  // The length says 9 but only 8 bytes follow it.
  const Bytes tooLong = {9, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0};
  EXPECT_EQ(Datagram(tooLong), Got{}) << "a length past the datagram's end";
  // This is 2147483647, so adding the 4 bytes of the length in 32 bits would wrap to a negative
  // end and pass a simple bounds check.
  EXPECT_EQ(Datagram({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}), Got{}) << "the largest length, without overflow";
  EXPECT_EQ(Datagram({0xF8, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0, 0}), Got{}) << "a negative length";
  EXPECT_EQ(Datagram({0, 0, 0, 0}), Got{}) << "an empty body";
  EXPECT_EQ(Datagram(Joined({Message(2, 13), Bytes{7, 7}})), (Got{{2, 13}})) << "bytes after the body are ignored";
}

TEST_F(FrameCuttingTest, WithoutAThreadManagerNothingIsDispatched) {
  const Bytes bytes = Message(1, 14);
  ASSERT_TRUE(tcp_.HandleData(bytes.data(), bytes.size()));
  received_.clear();
  // Frames runs the engine without a direct call to UpdateMain, so the queued body stays in the
  // static queue until a ThreadManager component exists to run it.
  engine_.Frames(3);
  EXPECT_TRUE(received_.empty()) << "no scene object runs the queue";

  engine::GameObject* o = engine_.World().CreateObject("ThreadManager");
  o->AddComponent<ThreadManager>();
  engine_.Frames(2);
  EXPECT_EQ(received_, (Got{{1, 14}})) << "the ThreadManager's object runs it every frame";
}

}  // namespace
