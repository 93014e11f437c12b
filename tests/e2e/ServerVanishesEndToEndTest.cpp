#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"
#include "support/ChildProcess.h"
#include "support/RunGame.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::TempDir;

// A network session whose server goes away under it: killed once the game is welcomed, or never
// there at all. The game plays its script to the end, exits at once and cleanly, and the next start
// finds the player's files as they were.
TEST(ServerVanishesEndToEnd, TheGameGoesOnExitsCleanlyAndTheNextStartFindsItsFiles) {
  for (const bool serverWasThere : {true, false}) {
    SCOPED_TRACE(serverWasThere ? "killed mid-session" : "never there");
    TempDir work;
    const std::filesystem::path player = work.Path() / "player";
    {
      auto directory = engine::DataDirectory::Open(player);
      ASSERT_TRUE(directory) << directory.Error();
      ASSERT_TRUE(game::WriteSaveFile(*directory, game::LevelData{5, 0, 1000}));
      engine::PreferenceStore(player / "prefs.dat").SetInt("Levels", 20);
    }
    ChildProcess server({std::string(UPDRAFT_BINARY_DIR) + "/updraft-testserver", "--port", "0", "--lifetime", "60"},
                        work.Path() / "server.out", work.Path() / "server.err");
    const std::optional<std::string> address = server.WaitForLine("listening on ", 10s);
    ASSERT_TRUE(address) << server.Err();
    if (!serverWasThere) {
      EXPECT_EQ(server.Wait(0ms), -1) << "killed before the game starts";
    }

    std::ofstream(work.Path() / "script.txt") << "frames 2\ntype dana\ntap ConnectButton\nwait 4\n";
    const std::filesystem::path dump = work.Path() / "dump.json";
    ChildProcess game({UPDRAFT_BINARY, "--headless", "--realtime", "--network", "--server", *address, "--data", UPDRAFT_DATA_DIR,
                       "--data-dir", player.string(), "--script", (work.Path() / "script.txt").string(), "--dump", dump.string()},
                      work.Path() / "game.out", work.Path() / "game.err");
    if (serverWasThere) {
      ASSERT_TRUE(server.WaitForLine("client 1 welcomeReceived", 10s)) << game.Err();
      EXPECT_EQ(server.Wait(0ms), -1) << "killed mid-session";
    }
    // The script takes about four seconds; an exit that waits on the lost server would take longer.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(game.Wait(30s), 0) << game.Err();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    const nlohmann::json d = nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
    ASSERT_TRUE(d.is_object()) << game.Err();
    EXPECT_EQ(d["screen"], "Network");
    EXPECT_EQ(d["Client"]["state"], serverWasThere ? "receptionEnded" : "connectFailed") << "the lost server is noticed";
    // and told in words, on the screen
    const std::string status = d["widgets"]["Canvas/StatusText"]["text"];
    if (serverWasThere) {
      EXPECT_EQ(status, "Connection to the server lost");
    } else {
      EXPECT_EQ(status, "Could not connect to " + *address + ": Connection refused");
    }
    EXPECT_EQ(d["widgets"]["Canvas/StatusText"]["visible"], true);
    EXPECT_EQ(d["log"], nlohmann::json::array());

    const auto next = testing_support::RunGame(work.Path(), player, "frames 3\n", {"--screen", "Game"});
    ASSERT_TRUE(next.dump.is_object()) << next.errors;
    EXPECT_EQ(next.dump["LevelManager"]["currentLevel"], 5);
    EXPECT_EQ(next.dump["log"], nlohmann::json::array());
  }
}

}  // namespace
