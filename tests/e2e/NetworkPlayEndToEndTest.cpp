/*
 * Plays the game's network mode from outside, as real child processes talking over loopback
 * sockets, and judges a run by its exit status, its JSON dump and its stderr. The peer is either
 * the separate test server program, a bare listening socket, or a server scripted inside the test.
 * The usual order is to get the server's address first, since the game takes it as a flag, then
 * start the games, wait for them to exit, and only then read their dumps. The waits in the game
 * scripts decide which events fall before a dump, so the scripts and the tests' own pauses must be
 * changed together.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/RunGame.h"
#include "support/ServerMessages.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Bytes;
using testing_support::ChildProcess;
using testing_support::Joined;
using testing_support::SpawnFrame;
using testing_support::TempDir;

// One `updraft --headless --realtime --network` process against the given server.
struct NetworkGame {
  NetworkGame(const std::filesystem::path& work, const std::string& name, const std::string& server, const std::string& script)
      : dump(work / (name + ".json")),
        process([&] {
          // Runs while the arguments for the process member are being built, so the folder and
          // script exist before the child starts. The temporary stream closes at the end of its
          // statement, which flushes the script to disk.
          std::filesystem::create_directories(work / name);
          std::ofstream(work / (name + ".txt")) << script;
          return std::vector<std::string>{UPDRAFT_BINARY, "--headless", "--realtime", "--network", "--server", server,
                                          "--data", UPDRAFT_DATA_DIR, "--data-dir", (work / name).string(),
                                          "--script", (work / (name + ".txt")).string(), "--dump", dump.string()};
        }(), work / (name + ".out"), work / (name + ".err")) {}

  nlohmann::json Dump() const {
    // With exceptions turned off, a missing or cut-off dump parses to a discarded value instead of
    // throwing. Callers therefore check is_object() before they index into the result.
    return nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
  }
  // id -> {username, template}
  static std::map<int, std::pair<std::string, std::string>> Players(const nlohmann::json& dump) {
    // Keyed by id, so iteration is in ascending id order and a repeated id in the dump would show
    // only its last entry.
    std::map<int, std::pair<std::string, std::string>> out;
    for (const auto& p : dump["NetworkGameManager"]["players"])
      out[p["id"].get<int>()] = {p["username"].get<std::string>(), p["template"].get<std::string>()};
    return out;
  }

  // Must stay declared before process: members are initialised in declaration order, and the
  // lambda that builds the command line reads this path.
  std::filesystem::path dump;
  ChildProcess process;
};

TEST(NetworkPlayEndToEnd, TwoPlayersMeetOnTheTestServer) {
  TempDir work;
  // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
  // real address is read from the server's first output below.
  ChildProcess server({std::string(UPDRAFT_BINARY_DIR) + "/updraft-testserver", "--port", "0", "--lifetime", "60"},
                      work.Path() / "server.out", work.Path() / "server.err");
  const std::optional<std::string> address = server.WaitForLine("listening on ", 10s);
  ASSERT_TRUE(address) << server.Err();

  NetworkGame alice(work.Path(), "alice", *address, "frames 2\ntype alice\ntap ConnectButton\nwait 8\n");
  // Bob starts only after Alice's handshake is done, which fixes the ids the checks rely on: Alice
  // is 1 and Bob is 2. Her wait of 8 against his 3 keeps her connected while he starts, joins and
  // leaves, so her dump can hold both players.
  ASSERT_TRUE(server.WaitForLine("client 1 welcomeReceived", 10s)) << alice.process.Err();
  NetworkGame bob(work.Path(), "bob", *address, "frames 2\ntype bob\ntap ConnectButton\nwait 3\n");
  ASSERT_EQ(bob.process.Wait(30s), 0) << bob.process.Err();
  ASSERT_EQ(alice.process.Wait(30s), 0) << alice.process.Err();
  server.Stop();
  EXPECT_EQ(server.Wait(10s), 0);

  struct Seen {
    NetworkGame& game;
    int id;
    const char* name;
  };
  for (const Seen& s : {Seen{alice, 1, "alice"}, Seen{bob, 2, "bob"}}) {
    const nlohmann::json d = s.game.Dump();
    ASSERT_TRUE(d.is_object()) << s.name;
    EXPECT_EQ(d["screen"], "Network");
    EXPECT_EQ(d["Client"]["myId"], s.id) << s.name;
    EXPECT_EQ(d["Client"]["state"], "welcomed") << s.name;
    EXPECT_EQ(d["Client"]["udpOpen"], true) << s.name;
    EXPECT_EQ(d["NetworkUIManager"]["usernameField"]["text"], s.name);
    EXPECT_EQ(d["NetworkUIManager"]["usernameField"]["interactable"], false);
    EXPECT_EQ(d["NetworkUIManager"]["startMenu"]["active"], false);
    EXPECT_EQ(d["widgets"]["Canvas/StatusText"]["text"], std::string("Connected as ") + s.name);
    const auto players = NetworkGame::Players(d);
    // Fatal, because the at() calls below throw when an id is missing.
    ASSERT_EQ(players.size(), 2u) << s.name << " sees both players: " << d["NetworkGameManager"].dump();
    EXPECT_EQ(players.at(1).first, "alice");
    EXPECT_EQ(players.at(2).first, "bob");
    EXPECT_EQ(players.at(s.id).second, "NetworkLocalPlayer") << s.name << "'s own player";
    // With ids 1 and 2, 3 - id gives the other player: 3 - 1 = 2 for Alice and 3 - 2 = 1 for Bob.
    EXPECT_EQ(players.at(3 - s.id).second, "NetworkPlayer") << s.name << "'s other player";
    EXPECT_EQ(d["log"], nlohmann::json::array()) << s.name;
    EXPECT_NE(s.game.process.Err().find("Message from server: Welcome to the Updraft test server!"), std::string::npos);
  }
  // Read after the server has exited, so its output is complete.
  const std::string events = server.Out();
  EXPECT_NE(events.find("client 1 udp registered"), std::string::npos) << events;
  EXPECT_NE(events.find("client 2 udp registered"), std::string::npos) << events;
}

// A player who has turned to another window still sees who joins: the network screen goes on
// without the focus, since its frames are what hand the server's messages to the scene.
TEST(NetworkPlayEndToEnd, AClientWithoutTheFocusStillShowsWhoJoins) {
  TempDir work;
  ChildProcess server({std::string(UPDRAFT_BINARY_DIR) + "/updraft-testserver", "--port", "0", "--lifetime", "60"},
                      work.Path() / "server.out", work.Path() / "server.err");
  const std::optional<std::string> address = server.WaitForLine("listening on ", 10s);
  ASSERT_TRUE(address) << server.Err();

  // Bob connects first here and so gets id 1. His script runs about 7 s after the tap: focus goes
  // at 1 s, Alice starts at a little over 2 s, and the rest is room for her to start up and join
  // before his dump.
  NetworkGame bob(work.Path(), "bob", *address, "frames 2\ntype bob\ntap ConnectButton\nwait 1\nfocus out\nwait 6\n");
  ASSERT_TRUE(server.WaitForLine("client 1 welcomeReceived", 10s)) << bob.process.Err();
  // Bob's window loses the focus a second after his welcome; the newcomer comes after that.
  std::this_thread::sleep_for(2s);
  NetworkGame alice(work.Path(), "alice", *address, "frames 2\ntype alice\ntap ConnectButton\nwait 1.5\n");
  ASSERT_EQ(alice.process.Wait(30s), 0) << alice.process.Err();
  ASSERT_EQ(bob.process.Wait(30s), 0) << bob.process.Err();
  server.Stop();
  EXPECT_EQ(server.Wait(10s), 0);

  const nlohmann::json d = bob.Dump();
  ASSERT_TRUE(d.is_object());
  const auto players = NetworkGame::Players(d);
  // Comparing the whole map also rules out extra players, not just wrong names.
  EXPECT_EQ(players, (std::map<int, std::pair<std::string, std::string>>{{1, {"bob", "NetworkLocalPlayer"}},
                                                                         {2, {"alice", "NetworkPlayer"}}}))
      << "bob, without the focus, sees alice join: " << d["NetworkGameManager"].dump();
  EXPECT_EQ(d["widgets"]["Canvas/StatusText"]["text"], "Connected as bob");
  EXPECT_EQ(d["log"], nlohmann::json::array());
}

// A server that does not answer yet: a listener that never accepts, its queue already full, so the
// game's connection attempt stays unanswered for as long as the test lasts. The screen says that it
// is connecting, and the game still ends its script at once.
TEST(NetworkPlayEndToEnd, WhileTheServerHasNotAnsweredTheScreenSaysItIsConnecting) {
  TempDir work;
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int queued = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, so bind picks a free one. getsockname then writes the
  // chosen port back into the same struct, which connect and the address string use.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // A backlog of 0 still lets Linux complete one connection, which is why a second socket has to
  // connect before the game does.
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size), 0);
  ASSERT_EQ(connect(queued, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "fills the listener's queue";
  const std::string address = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));

  NetworkGame eve(work.Path(), "eve", address, "frames 2\ntype eve\ntap ConnectButton\nwait 1.5\n");
  const int status = eve.process.Wait(30s);
  // Both sockets stay open until the game has exited. Closing them sooner would free the queue or
  // have the attempt refused, and the state would no longer be "connecting".
  close(queued);
  close(listener);
  ASSERT_EQ(status, 0) << eve.process.Err();
  const nlohmann::json d = eve.Dump();
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["Client"]["state"], "connecting");
  EXPECT_EQ(d["widgets"]["Canvas/StatusText"]["text"], "Connecting to " + address + "...");
  EXPECT_EQ(d["NetworkUIManager"]["startMenu"]["active"], false);
}

// A server of the test's own plays every awkward delivery at the client: a welcome byte by byte,
// frames in one burst and split across sends, malformed frames and datagrams, and finally a length
// beyond the cap. The client keeps every good message and drops the rest.
TEST(NetworkPlayEndToEnd, TheClientTakesOnlyWhatIsWellFormedHoweverItArrives) {
  TempDir work;
  testing_support::LoopbackServer server;
  ASSERT_NE(server.Port(), 0);
  NetworkGame carol(work.Path(), "carol", server.Address(), "frames 2\ntype carol\ntap ConnectButton\nwait 3\n");

  // Written by the script thread and read by the test only after join(), so no lock is needed. If
  // Accept fails they stay empty and the checks on them fail.
  Bytes answer;
  std::optional<testing_support::LoopbackServer::Datagram> registration;
  std::thread script([&] {
    if (!server.Accept()) return;
    server.SendByteByByte(testing_support::WelcomeFrame("scripted", 7));
    // 21 bytes is the whole reply: a 4-byte length plus 17 bytes of body, the last five being
    // "carol".
    answer = server.Receive(21);
    registration = server.ReceiveDatagram();

    // A correctly framed message of a kind the client does not know, placed between two good
    // spawns. It must be skipped without losing the next frame, and it is not among the three
    // counted in droppedMessages.
    game::Packet unknown(3);
    unknown.Write(std::int32_t{1});
    // Cut nine bytes in, past the 4-byte length, so the client knows how much to expect and must
    // hold the partial body until the next send.
    const Bytes split = SpawnFrame(3, "split", {2, 0, 0});
    server.Send(Joined({SpawnFrame(7, "carol", {0, 0, 0}), testing_support::Framed(unknown), SpawnFrame(2, "dave", {1, 0, 0}),
                        Bytes(split.begin(), split.begin() + 9)}));
    // Makes it likely that the two halves arrive in separate reads; sent back to back, TCP could
    // merge them.
    std::this_thread::sleep_for(50ms);
    server.Send(Joined({Bytes(split.begin() + 9, split.end()), SpawnFrame(4, "after split", {3, 0, 0})}));

    // Holds a player id and nothing after it, so reading the remaining spawn fields runs out of
    // data.
    game::Packet truncated(2);
    truncated.Write(std::int32_t{11});
    game::Packet badText(2);
    badText.Write(std::int32_t{12});
    badText.Write(std::int32_t{-5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first six bytes announce a body of 2, too short for a 4-byte message id. Erin comes last
    // to show that the stream is still in step after all the bad frames.
    server.Send(Joined({Bytes{2, 0, 0, 0, 2, 0}, testing_support::Framed(truncated), testing_support::Framed(badText),
                        SpawnFrame(5, "nowhere", {nan, 0, 0}), SpawnFrame(6, "no turn", {}, game::Quaternion{0, 0, 0, 0}),
                        SpawnFrame(2, "imposter", {9, 9, 0}), SpawnFrame(8, "erin", {-2, 0, 0})}));

    server.SendDatagram({1, 0, 0});
    // The first four bytes are -16 as a little-endian signed length. The datagram before it is too
    // short to hold a length at all.
    server.SendDatagram({0xF0, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0});
    server.SendDatagram(SpawnFrame(9, "by udp", {0, 2, 0}));
    // TCP and UDP have no order between them, so the pause gives the datagrams time to be handled
    // before the next frame ends reception.
    std::this_thread::sleep_for(100ms);
    // The length bytes read 0x00200001, or 2097153, one more than 2 MiB. Player 10 follows in the
    // same send and must not appear.
    server.Send(Joined({Bytes{1, 0, 0x20, 0}, SpawnFrame(10, "never", {})}));
    // Keeps the connection open until the game has written its dump and left.
    server.Receive(1, 15s);
  });
  const int status = carol.process.Wait(30s);
  // Comes before the fatal check, since returning with a joinable std::thread would terminate the
  // test program.
  script.join();
  ASSERT_EQ(status, 0) << carol.process.Err();

  // Little-endian fields: length 17 (4 + 4 + 4 + 5), message id 1, client id 7, text length 5,
  // then the name.
  EXPECT_EQ(answer, (Bytes{0x11, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 'c', 'a', 'r', 'o', 'l'}));
  ASSERT_TRUE(registration);
  EXPECT_EQ(registration->bytes, (Bytes{7, 0, 0, 0}));

  const nlohmann::json d = carol.Dump();
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["Client"]["myId"], 7);
  EXPECT_EQ(d["Client"]["state"], "receptionEnded") << "the length beyond the cap ended reception";
  const auto players = NetworkGame::Players(d);
  std::vector<int> ids;
  for (const auto& [id, p] : players) ids.push_back(id);
  // Absent are 5 and 6 (unusable position or rotation), 10 (after the oversized length), and 11
  // and 12 (malformed bodies). Player 9 shows that a spawn by datagram counts too.
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 7, 8, 9})) << d["NetworkGameManager"].dump();
  EXPECT_EQ(players.at(7).second, "NetworkLocalPlayer");
  EXPECT_EQ(players.at(2).first, "dave") << "the repeated id was ignored";
  EXPECT_EQ(players.at(3).first, "split");
  EXPECT_EQ(d["NetworkGameManager"]["ignoredSpawns"], 3) << "no position, no rotation, a repeated id";
  EXPECT_EQ(d["Client"]["droppedMessages"], 3) << "a body too short, a spawn cut short, a text of negative length";
  EXPECT_EQ(d["log"], nlohmann::json::array());
  EXPECT_NE(carol.process.Err().find("Message from server: scripted"), std::string::npos);
}

TEST(NetworkPlayEndToEnd, BadNetworkFlagsStopWithStatusTwo) {
  TempDir work, data;
  struct Case {
    std::vector<std::string> flags;
    std::string message;
  };
  // The first four cases are bad addresses: no port, an octet above 255, a host name, and no value
  // at all. The other three are flags that contradict each other or lack their partner.
  const Case cases[] = {
      {{"--network", "--server", "127.0.0.1"}, "--server needs a dotted IPv4 address and a port"},
      {{"--network", "--server", "300.0.0.1:26950"}, "--server needs a dotted IPv4 address and a port"},
      {{"--network", "--server", "localhost:26950"}, "--server needs a dotted IPv4 address and a port"},
      {{"--network", "--server"}, "--server needs a dotted IPv4 address and a port"},
      {{"--server", "127.0.0.1:26950"}, "--server needs --network"},
      {{"--screen", "Network"}, "the Network screen opens only with --network"},
      {{"--network", "--screen", "Game"}, "cannot be used with --screen"},
  };
  for (const Case& c : cases) {
    const auto run = testing_support::RunGame(work.Path(), data.Path(), "frames 1\n", c.flags);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

}  // namespace
