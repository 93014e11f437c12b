/*
 * Runs the network client against a loopback server in the same process, from the connect button
 * to the closing of the connection. Connect() and Welcome() take a test through the handshake; the
 * server then sends raw frames over TCP or UDP, and the test runs engine frames until the effect
 * shows in the client, the player table or the log. Network work finishes in its own time, so such
 * effects are awaited with FramesUntil instead of a fixed number of frames. The
 * ClientWithoutServer tests build the network screen alone, with nobody listening.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/net/ClientSend.h"
#include "NetTestWorld.h"
#include "support/LoopbackServer.h"
#include "support/ServerMessages.h"

namespace {

using game::NetworkGameManager;
using testing_support::Bytes;
using testing_support::Joined;
using testing_support::LoopbackServer;
using testing_support::SpawnFrame;
using testing_support::WelcomeFrame;

// The server is a member and the network screen a base, so the server is built last and torn down
// first, while the client still exists.
class ClientTest : public ::testing::Test, public net_test::NetWorld {
 protected:
  // Connects through the connect button's method and accepts the connection.
  void Connect(const std::string& name) {
    // ASSERT macros need a function returning void and leave only this helper, not the test that
    // called it.
    ASSERT_NE(server_.Port(), 0);
    PointAt(server_.Address());
    // One frame runs before the name is typed and the button's method is called.
    engine_.Frames(1);
    field->Type(name);
    ui->ConnectToServer();
    ASSERT_TRUE(server_.Accept());
  }
  // Returns once the client has taken the welcome, but leaves the client's answer unread on the
  // server's stream. A test that reads the stream later has to take those bytes first.
  void Welcome(int id) {
    ASSERT_TRUE(server_.Send(WelcomeFrame("hi", id)));
    ASSERT_TRUE(FramesUntil([&] { return client->welcomed; }));
  }

  LoopbackServer server_;
};

TEST_F(ClientTest, TheHandshakeAnswersWithTheIdAndNameAndRegistersOverUdp) {
  Connect("abc");
  Welcome(7);
  EXPECT_EQ(client->myId, 7);
  // The length counts what follows it: 4 for the identifier, 4 for the id, 4 for the name's length
  // and 3 for the name make 15 (0x0F), or 19 bytes with the length itself. Integers are
  // little-endian.
  EXPECT_EQ(server_.Receive(19), (Bytes{0x0F, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x62, 0x63}))
      << "welcomeReceived: length, identifier 1, the id, the name";
  const auto registration = server_.ReceiveDatagram();
  ASSERT_TRUE(registration);
  EXPECT_EQ(registration->bytes, (Bytes{7, 0, 0, 0})) << "the registration datagram is the client id alone";
  EXPECT_EQ(registration->senderPort, server_.ClientPort()) << "UDP opens on the TCP connection's local port";
  EXPECT_EQ(client->ConnectionState(), "welcomed");
  const std::string log = LogText();
  EXPECT_NE(log.find("Intialized packets"), std::string::npos) << log;
  EXPECT_NE(log.find("Message from server: hi"), std::string::npos) << log;

  // Spawns arrive over both channels; the client's own id gets the local template.
  ASSERT_TRUE(server_.Send(Joined({SpawnFrame(7, "abc", {1, 2, 0}), SpawnFrame(3, "zed", {-1, 0, 0})})));
  ASSERT_TRUE(server_.SendDatagram(SpawnFrame(4, "udp", {0, 3, 0})));
  // TCP and UDP keep no order between them, so the test waits for all three players, not for a
  // particular one.
  ASSERT_TRUE(FramesUntil([] { return NetworkGameManager::players.size() == 3; }));
  EXPECT_EQ(TemplateOf(7), "Local");
  EXPECT_EQ(TemplateOf(3), "Remote");
  EXPECT_EQ(TemplateOf(4), "Remote");
  const game::NetworkPlayerManager* zed = NetworkGameManager::players[3].Get();
  EXPECT_EQ(zed->username, "zed");
  EXPECT_EQ(zed->GetTransform().Position().x, -1.0f);
  EXPECT_EQ(engine::Log::ErrorLines(), std::vector<std::string>{});
}

TEST_F(ClientTest, TheGreetingIsLoggedAsOneBoundedLine) {
  Connect("abc");
  // The line break must come out as a question mark, or the greeting would fill two log lines; the
  // 1000 letters force the cut that ends in "...".
  ASSERT_TRUE(server_.Send(WelcomeFrame("two\nlines" + std::string(1000, 'x'), 1)));
  ASSERT_TRUE(FramesUntil([&] { return client->welcomed; }));
  const std::string log = LogText();
  const std::size_t at = log.find("Message from server: two?lines");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string line = log.substr(at, log.find('\n', at) - at);
  EXPECT_LT(line.size(), 300u);
  EXPECT_EQ(line.substr(line.size() - 3), "...");
}

// A server that greets without pause: the log keeps the first few greetings and then only counts.
TEST_F(ClientTest, RepeatedGreetingsAreLoggedAsCountsAfterTheFirstFew) {
  Connect("abc");
  Bytes flood;
  for (int i = 0; i < 40; ++i) flood = Joined({flood, WelcomeFrame("hello", 7)});
  ASSERT_TRUE(server_.Send(flood));
  // Waits for the client's own count, as the log does not show when the last of the 40 greetings
  // has been handled.
  ASSERT_TRUE(FramesUntil([&] { return client->greetings == 40; }));
  const std::string log = LogText();
  std::size_t full = 0;
  for (std::size_t at = log.find("Message from server: hello"); at != std::string::npos;
       at = log.find("Message from server: hello", at + 1))
    ++full;
  EXPECT_EQ(full, 3u) << log;
  // Greetings 1 to 3 are logged in full; after that only the 4th, 8th, 16th and 32nd leave a line,
  // so 40 greetings cost seven lines.
  for (const int count : {4, 8, 16, 32})
    EXPECT_NE(log.find("The server has greeted " + std::to_string(count) + " times"), std::string::npos) << log;
  EXPECT_EQ(log.find("greeted 40 times"), std::string::npos) << "counts only at powers of two";
}

// Datagrams whose framing is broken are dropped and counted; a good one after them still arrives.
TEST_F(ClientTest, DatagramsWithBrokenFramingAreDroppedAndCounted) {
  Connect("abc");
  Welcome(7);
  ASSERT_TRUE(server_.ReceiveDatagram()) << "the registration";
  const std::vector<Bytes> broken{
      {1, 2, 3},                 // shorter than a length
      {0, 0, 0, 0, 1},           // a length of zero
      {9, 0, 0, 0, 1, 0, 0, 0},  // a length beyond the datagram
      {0xFF, 0xFF, 0xFF, 0xFF},  // a negative length
  };
  for (const Bytes& datagram : broken) ASSERT_TRUE(server_.SendDatagram(datagram));
  const Bytes spawn = SpawnFrame(4, "udp", {});
  // The good datagram goes last, so that its player appears only after the four broken ones were
  // sent.
  ASSERT_TRUE(server_.SendDatagram(spawn));
  ASSERT_TRUE(FramesUntil([] { return NetworkGameManager::players.size() == 1; }));
  EXPECT_EQ(client->droppedDatagrams.load(), static_cast<int>(broken.size()));
  nlohmann::json dump;
  client->Describe(dump);
  EXPECT_EQ(dump["droppedDatagrams"], broken.size());
  // Bad framing from the server itself counts as dropped, not as foreign.
  EXPECT_EQ(dump["foreignDatagrams"], 0);
}

// Without a welcome myId is still 0, so a spawn with id 0 matches it and gets the local template.
TEST_F(ClientTest, ASpawnBeforeTheWelcomeWithIdZeroIsTheClientsOwn) {
  Connect("early");
  ASSERT_TRUE(server_.Send(Joined({SpawnFrame(0, "me", {}), SpawnFrame(1, "other", {})})));
  ASSERT_TRUE(FramesUntil([] { return NetworkGameManager::players.size() == 2; }));
  EXPECT_EQ(client->myId, 0);
  EXPECT_EQ(TemplateOf(0), "Local");
  EXPECT_EQ(TemplateOf(1), "Remote");
}

TEST_F(ClientTest, ConnectLocksTheFieldBeforeAnyNetworkActivity) {
  PointAt(server_.Address());
  engine_.Frames(1);
  field->Type("first");
  ui->ConnectToServer();
  // No frame has run and the server has not accepted since the button's method was called, so the
  // lock cannot depend on either.
  EXPECT_FALSE(startMenu->ActiveSelf()) << "the start menu is hidden at once";
  EXPECT_FALSE(field->interactable);
  EXPECT_FALSE(field->Type("second"));
  EXPECT_EQ(field->text, "first");
  const std::string state = client->ConnectionState();
  // Both states are right, because the connect may or may not have finished by the time it is
  // read.
  EXPECT_TRUE(state == "connecting" || state == "connected") << state << ": the connect has started";
}

TEST_F(ClientTest, AFrameOverTheCapEndsReceptionButNotTheClient) {
  Connect("big");
  Welcome(2);
  // Takes the welcome answer off the stream (16 bytes plus the three letters of the name), so that
  // the read at the end can only see the second one.
  ASSERT_EQ(server_.Receive(19).size(), 19u);
  // The four bytes read as a length of 0x00200001 = 2097153. A well-formed spawn follows in the
  // same send, to show that reading does not resume behind the bad length.
  ASSERT_TRUE(server_.Send(Joined({Bytes{0x01, 0x00, 0x20, 0x00}, SpawnFrame(5, "lost", {})})));
  ASSERT_TRUE(FramesUntil([&] { return client->ConnectionState() == "receptionEnded"; }));
  // Gives a wrongly accepted spawn five frames to reach the player table before it is checked.
  engine_.Frames(5);
  EXPECT_TRUE(NetworkGameManager::players.empty()) << "nothing after the oversized length is taken";

  game::ClientSend::WelcomeReceived();
  EXPECT_EQ(server_.Receive(19).size(), 19u) << "the stream still takes writes";
}

TEST_F(ClientTest, AFailedWriteIsReportedOnTheFrameThread) {
  Connect("gone");
  Welcome(3);
  server_.CloseClient();
  bool reported = false;
  // With TCP the first write after the other side has closed can still succeed locally, and the
  // error comes with a later one. So the test keeps writing, with about 5 ms of frames after each
  // write, for at most 200 tries.
  for (int i = 0; i < 200 && !reported; ++i) {
    game::ClientSend::WelcomeReceived();
    FramesUntil([] { return false; }, std::chrono::milliseconds(5));
    for (const std::string& line : engine::Log::ErrorLines())
      reported = reported || line.rfind("Error sending data to server via TCP: ", 0) == 0;
  }
  EXPECT_TRUE(reported) << "a write on a closed connection fails with the TCP line";
}

TEST(ClientWithoutServer, ARefusedConnectionEndsTheAttemptAndSendsAreLogged) {
  net_test::NetWorld world;
  int freePort = 0;
  {
    // The inner scope ends the listener before the client connects, which leaves a port number
    // that refuses.
    LoopbackServer closed;  // a port that was free a moment ago and has no listener now
    freePort = closed.Port();
  }
  world.PointAt("127.0.0.1:" + std::to_string(freePort));
  world.engine_.Frames(1);
  world.ui->ConnectToServer();
  ASSERT_TRUE(world.FramesUntil([&] { return world.client->ConnectionState() == "connectFailed"; }));
  ASSERT_TRUE(world.FramesUntil([&] { return world.LogText().find("Could not connect to the server at 127.0.0.1:") != std::string::npos; }))
      << world.LogText();
  game::ClientSend::WelcomeReceived();
  // Exactly one error line: the refused connection shows up in the log file but not among the
  // errors; only the send does.
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_EQ(engine::Log::ErrorLines()[0], "Error sending data to server via TCP: there is no connection to the server");
}

TEST(ClientWithoutServer, AnAddressThatIsNotDottedIpv4IsRefusedWithoutUdp) {
  net_test::NetWorld world;
  world.client->ip = "localhost";
  world.engine_.Frames(1);
  world.ui->ConnectToServer();
  // The attempt never starts, so the state stays what it was before the button.
  EXPECT_EQ(world.client->ConnectionState(), "created");
  EXPECT_FALSE(world.client->udp->endPoint.has_value());
  world.client->udp->Connect(1234);
  EXPECT_FALSE(world.client->udp->IsOpen()) << "no UDP half without an address";
}

TEST(ClientWithoutServer, ASecondClientRemovesOnlyItself) {
  net_test::NetWorld world;
  engine::GameObject* other = world.engine_.World().CreateObject("Other");
  other->AddComponent<game::ThreadManager>();
  other->AddComponent<game::Client>();
  world.engine_.Frames(1);
  EXPECT_EQ(game::Client::instance.Get(), world.client);
  // Only the extra Client component goes, and the first client stays the instance; the object and
  // its ThreadManager are kept.
  EXPECT_EQ(other->GetComponent<game::Client>(), nullptr);
  EXPECT_NE(other->GetComponent<game::ThreadManager>(), nullptr) << "the rest of its object stays";
  EXPECT_NE(world.LogText().find("Instance already exists, destroying objects"), std::string::npos);
}

TEST_F(ClientTest, DestroyingTheClientClosesTheConnection) {
  Connect("bye");
  Welcome(4);
  // The welcome answer must be read first, or the one-byte read below would return part of it
  // instead of the end of the stream.
  ASSERT_EQ(server_.Receive(19).size(), 19u);
  const Bytes spawn = SpawnFrame(9, "late", {});
  // QueueDispatch takes a frame without its length, hence the 4 bytes skipped.
  game::Client::QueueDispatch(Bytes(spawn.begin() + 4, spawn.end()));  // arrived, not yet dispatched
  engine::Destroy(network);
  engine_.Frames(1);
  EXPECT_TRUE(server_.Receive(1, std::chrono::seconds(5)).empty()) << "the server sees the stream end";
  EXPECT_FALSE(game::Client::instance);
  EXPECT_FALSE(game::ThreadManager::Queue().HasPending()) << "what the closed connection queued is dropped";
}

}  // namespace
