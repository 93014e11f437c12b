// What the network brings in: reads from a Packet, the TCP stream cut into frames (split into
// reads at points the input chooses) and UDP datagrams (game::Client). Nothing a peer sends may
// crash the client, move a read past its packet, or grow the receive buffer past one frame; every
// whole frame before the first length the protocol refuses arrives intact, however the stream is
// split.
//
// The first byte picks the part: 0 packet reads, 1 the TCP stream, 2 a UDP datagram.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "game/net/Client.h"
#include "game/net/Packet.h"
#include "game/net/PacketError.h"
#include "game/net/ThreadManager.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::int32_t Int32At(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int32_t>(v);
}

// Reads of the kinds named by `ops` from a packet holding `body`. A read that fails leaves the read
// position where it was; one that succeeds moves it by what it took, and the value written to a
// new packet reads back the same.
void PacketReads(const Bytes& ops, const Bytes& body) {
  game::Packet packet(body);
  for (const std::uint8_t op : ops) {
    const int before = packet.ReadPos();
    const bool peek = op & 0x80;
    game::Packet copy;
    try {
      switch (op % 8) {
        case 0: copy.Write(packet.ReadByte(!peek)); break;
        case 1: copy.Write(packet.ReadShort(!peek)); break;
        case 2: copy.Write(packet.ReadInt(!peek)); break;
        case 3: copy.Write(packet.ReadLong(!peek)); break;
        case 4: copy.Write(packet.ReadFloat(!peek)); break;
        case 5: copy.Write(packet.ReadBool(!peek)); break;
        case 6: copy.Write(packet.ReadString(!peek)); break;
        case 7: copy.Write(packet.ReadBytes((op >> 3) & 0x0F, !peek)); break;
      }
    } catch (const game::PacketError&) {
      FUZZ_CHECK(packet.ReadPos() == before, "a failed read moved the read position");
      continue;
    }
    FUZZ_CHECK(packet.ReadPos() >= before && packet.ReadPos() <= packet.Length(), "a read left the packet");
    FUZZ_CHECK(peek ? packet.ReadPos() == before : true, "a peek moved the read position");
    const std::vector<std::uint8_t>& written = copy.ToArray();
    if (!peek && op % 8 != 5 && op % 8 != 6) {
      // Bytes, integers and floats are their bytes exactly.
      const Bytes taken(body.begin() + before, body.begin() + packet.ReadPos());
      FUZZ_CHECK(Bytes(written.begin(), written.begin() + copy.Length()) == taken, "a value written back differs");
    }
  }
}

// The messages a stream holds up to the first length the protocol refuses (none, one byte, or more
// than a frame may hold): the body of each frame long enough to hold a message id.
std::vector<Bytes> WholeFrames(const Bytes& stream) {
  std::vector<Bytes> frames;
  std::size_t at = 0;
  while (stream.size() - at >= 4) {
    const std::int32_t length = Int32At(stream.data() + at);
    if (length <= 1 || length > game::Client::kMaxFrameLength) break;
    if (stream.size() - at - 4 < static_cast<std::size_t>(length)) break;
    if (length >= 4) {
      frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    }
    at += 4 + static_cast<std::size_t>(length);
  }
  return frames;
}

// Every body the frame thread is handed, whatever its message id.
std::vector<Bytes>& Delivered() {
  static std::vector<Bytes> delivered;
  return delivered;
}

// A handler that keeps the whole body for each message id the bodies begin with.
void Catch(const std::vector<Bytes>& bodies) {
  game::Client::packetHandlers.clear();
  for (const Bytes& body : bodies) {
    game::Client::packetHandlers[Int32At(body.data())] = [](game::Packet& packet) {
      packet.Reset(false);
      Delivered().push_back(packet.ReadBytes(packet.UnreadLength()));
    };
  }
}

std::vector<Bytes> RunFrameThread() {
  Delivered().clear();
  game::ThreadManager::Queue().RunPending();
  return Delivered();
}

// The stream after a count byte and that many read sizes, fed in reads of those sizes (the rest
// in one read).
void TcpStream(const Bytes& input) {
  if (input.empty()) return;
  const std::size_t cuts = std::min<std::size_t>(input[0] % 16, input.size() - 1);
  const Bytes sizes(input.begin() + 1, input.begin() + 1 + static_cast<std::ptrdiff_t>(cuts));
  const Bytes stream(input.begin() + 1 + static_cast<std::ptrdiff_t>(cuts), input.end());
  const std::vector<Bytes> expected = WholeFrames(stream);
  Catch(expected);

  game::Client::TCP tcp(nullptr);
  std::size_t at = 0;
  bool receiving = true;
  for (std::size_t i = 0; i <= sizes.size() && receiving && at <= stream.size(); ++i) {
    const std::size_t size = i < sizes.size() ? std::min<std::size_t>(sizes[i], stream.size() - at) : stream.size() - at;
    receiving = tcp.HandleData(stream.data() + at, size);
    at += size;
    FUZZ_CHECK(tcp.receivedData.Length() <= 4 + game::Client::kMaxFrameLength, "the receive buffer grew past a frame");
  }
  const std::vector<Bytes> delivered = RunFrameThread();
  FUZZ_CHECK(delivered.size() >= expected.size(), "whole frames were lost");
  for (std::size_t i = 0; i < expected.size(); ++i)
    FUZZ_CHECK(delivered[i] == expected[i], "a frame arrived damaged or out of order");
}

void UdpDatagram(const Bytes& datagram) {
  const std::int32_t length = datagram.size() >= 4 ? Int32At(datagram.data()) : 0;
  const bool wellFormed = length >= 4 && static_cast<std::size_t>(length) <= datagram.size() - 4;
  if (wellFormed) Catch({Bytes(datagram.begin() + 4, datagram.begin() + 4 + length)});
  game::Client::UDP::HandleData(datagram.data(), datagram.size());
  const std::vector<Bytes> delivered = RunFrameThread();
  FUZZ_CHECK(delivered.size() <= 1, "one datagram gave more than one message");
  if (wellFormed) {
    FUZZ_CHECK(delivered.size() == 1, "a well-formed datagram was dropped");
    FUZZ_CHECK(delivered[0] == Bytes(datagram.begin() + 4, datagram.begin() + 4 + length), "a datagram body arrived damaged");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Bytes rest(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: {
      const std::size_t count = rest.empty() ? 0 : std::min<std::size_t>(rest[0] % 32, rest.size() - 1);
      const Bytes ops(rest.begin() + (rest.empty() ? 0 : 1), rest.begin() + (rest.empty() ? 0 : 1 + count));
      PacketReads(ops, Bytes(rest.begin() + (rest.empty() ? 0 : 1 + count), rest.end()));
      break;
    }
    case 1: TcpStream(rest); break;
    case 2: UdpDatagram(rest); break;
  }
  return 0;
}
