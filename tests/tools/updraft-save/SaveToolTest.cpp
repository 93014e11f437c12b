/*
 * Runs the save tool's commands inside the test process and checks their status, output, error
 * text and the files they leave. A test writes its input into temporary directories, passes an
 * argument list to Tool and often reads the result back with a second command, such as decode
 * after encode or prefs after set-pref. Steps that later checks build on use ASSERT, so that a
 * failed one ends the test at once. The statuses tell success, bad input and a failed write apart,
 * and an edit refused because of a held directory lock counts as a failed write.
 */
#include "updraft-save/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DeadProcess.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/NamedPipe.h"
#include "engine/storage/NrbfWriter.h"
#include "engine/storage/PreferenceStore.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"
#include "game/save/SaveRecords.h"

namespace {

using namespace game;
using testing_support::TempDir;

// What one call of the tool gave back, with the two streams kept apart so that a test can require
// one of them to be empty.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Calls the tool as a function with string streams in place of the console. No process is started,
// so a lock the test holds and the tool's own attempt to edit meet within one process.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = SaveTool::Run(args, out, err);
  return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture for each test, so files and preferences written by one test are
// never seen by the next.
class SaveToolTest : public ::testing::Test {
 protected:
  // The log keeps error lines for the whole process even while its echo is off, so the errors
  // provoked here would otherwise still be there for the next test.
  void TearDown() override { engine::Log::ClearErrorLines(); }
  std::string Path(const std::string& name) const { return (temp / name).string(); }

  testing_support::QuietLog quiet_;
  TempDir temp;
};

TEST_F(SaveToolTest, HelpNamesEveryUse) {
  const ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.status, 0);
  // The name of the use goes into the failure message, since the loop alone would not tell which
  // one the help text lacks.
  for (const char* use : {"decode FILE", "encode CLASS JSONFILE OUT", "prefs DIR", "set-pref DIR KEY VALUE",
                          "delete-pref DIR KEY", "--help"}) {
    EXPECT_NE(run.out.find(use), std::string::npos) << use;
  }
}

TEST_F(SaveToolTest, EncodedFilesDecodeToTheSameJson) {
  const std::string input = R"({"class": "Skins", "members": {"currentSkin": 2,
      "gliderShips": [{"shipType": "Kite", "isUnlocked": true}, {"shipType": {"value": 16}}]}})";
  TempDir::WriteText(Path("in.json"), input);
  const ToolRun encoded = Tool({"encode", "Skins", Path("in.json"), Path("skins.dat")});
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_TRUE(encoded.err.empty());

  const ToolRun decoded = Tool({"decode", Path("skins.dat")});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  // The first ship names its type and the second gives it as {"value": 16}, which must come out as
  // StarCraft_04. Flags that the input leaves out are expected to be false. The result is compared
  // with ToJson of this record, because the input text is shorter than what decode prints.
  const Skins expected{2, {{ShipType::Kite, false, true}, {ShipType::StarCraft_04, false, false}}};
  EXPECT_EQ(nlohmann::json::parse(decoded.out), ToJson(expected));
}

// A formatter writes ObjectNull for a list member never assigned. The tool shows it as null, not as
// an empty list, and writes a null back as ObjectNull; the game reads it as an empty list.
TEST_F(SaveToolTest, ANullListStaysNullThroughDecodeAndEncode) {
  struct Case {
    const char* className;
    const char* json;
    // The member of the class that holds the list, used to look it up in the output and to replace
    // it.
    const char* list;
  };
  const Case cases[] = {
      {"Skins", R"({"class": "Skins", "members": {"currentSkin": 3, "gliderShips": null}})", "gliderShips"},
      {"ChallengeData",
       R"({"class": "ChallengeData", "members": {"m_currentChallengeName": "c", "m_currentChallenge": 1,
           "m_nextChallenge": 2, "m_isChallengeCompleted": false, "m_isChallengeActive": true,
           "challengesList": null}})",
       "challengesList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    TempDir::WriteText(Path("in.json"), c.json);
    const ToolRun encoded = Tool({"encode", c.className, Path("in.json"), Path("null.dat")});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const ToolRun decoded = Tool({"decode", Path("null.dat")});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const nlohmann::json shown = nlohmann::json::parse(decoded.out);
    EXPECT_TRUE(shown["members"][c.list].is_null()) << decoded.out;
    // The input spells out all the members that decode prints, so the output must equal it as a
    // whole and not just in the list.
    EXPECT_EQ(shown, nlohmann::json::parse(c.json));

    // An empty list is still shown and written as one, and differs from the null one in the file.
    nlohmann::json empty = nlohmann::json::parse(c.json);
    // Only the list changes, from null to [], so a difference between the two files can come from
    // nothing else.
    empty["members"][c.list] = nlohmann::json::array();
    TempDir::WriteText(Path("empty.json"), empty.dump());
    ASSERT_EQ(Tool({"encode", c.className, Path("empty.json"), Path("empty.dat")}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(Tool({"decode", Path("empty.dat")}).out), empty);
    EXPECT_NE(TempDir::ReadText(Path("empty.dat")), TempDir::ReadText(Path("null.dat")));
  }

  // The loop writes null.dat anew for each case, so the file now holds the last one,
  // ChallengeData. Adding a case after it would break this decode.
  const std::string bytes = TempDir::ReadText(Path("null.dat"));
  const auto game = Decode<ChallengeData>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(game.Ok()) << game.Error();
  EXPECT_TRUE(game->challengesList.empty());
  // The input sets this member to 2, so the null list has not disturbed the reading of its
  // neighbours.
  EXPECT_EQ(game->m_nextChallenge, 2);
}

TEST_F(SaveToolTest, PreferenceKeysAreListedSetAndDeleted) {
  const std::string dir = temp.Path().string();
  // A directory without a preference store lists as an empty object and is no error.
  EXPECT_EQ(nlohmann::json::parse(Tool({"prefs", dir}).out), nlohmann::json::object());
  ASSERT_EQ(Tool({"set-pref", dir, "Levels", "20"}).status, 0);
  // This is the lowest 32-bit value, which must survive both the parsing of the argument and the
  // store.
  ASSERT_EQ(Tool({"set-pref", dir, "Distance", "-2147483648"}).status, 0);
  EXPECT_EQ(nlohmann::json::parse(Tool({"prefs", dir}).out),
            nlohmann::json::parse(R"({"Levels": 20, "Distance": -2147483648})"));
  ASSERT_EQ(Tool({"delete-pref", dir, "Levels"}).status, 0);
  // Deleting a key that was never set succeeds and leaves the other keys alone.
  ASSERT_EQ(Tool({"delete-pref", dir, "NeverSet"}).status, 0);
  EXPECT_EQ(nlohmann::json::parse(Tool({"prefs", dir}).out), nlohmann::json::parse(R"({"Distance": -2147483648})"));
}

TEST_F(SaveToolTest, BadInputIsOneLineAndStatusTwo) {
  const std::string dir = temp.Path().string();
  TempDir::WriteText(Path("not-nrbf.dat"), "hello");
  TempDir::WriteText(Path("bad.json"), "{ not json");
  // This is valid JSON but not an object, so it gets past the parser and fails at a later check
  // than bad.json does.
  TempDir::WriteText(Path("array.json"), "[1, 2]");
  TempDir::WriteText(Path("wrong.json"), R"({"members": {"currentLevel": "two"}})");
  // A well-formed stream of a class that is no save record, so the error must name the class and
  // not call the stream malformed.
  const auto foreign = engine::NrbfWriter("Other").Write(engine::NrbfOutClass{"Foreign", {{"x", 1}}});
  TempDir::WriteText(Path("foreign.dat"), std::string(foreign.begin(), foreign.end()));
  // One byte over the limit is the smallest size that must be refused.
  TempDir::WriteText(Path("huge.dat"), std::string(engine::DataDirectory::MaxFileBytes + 1, '\0'));
  TempDir unreadablePrefs;
  // A directory in the store's place cannot be read as a file, whatever rights the test runs with.
  std::filesystem::create_directory(unreadablePrefs / std::string(engine::PreferenceStore::FileName));
  const std::string unreadable = unreadablePrefs.Path().string();
  TempDir damagedPrefs;
  TempDir::WriteText(damagedPrefs / std::string(engine::PreferenceStore::FileName), "damaged");
  const std::string damaged = damagedPrefs.Path().string();
  TempDir newerPrefs;
  // The Levels line looks like an ordinary entry, so the refusal has to come from the version in
  // the header.
  TempDir::WriteText(newerPrefs / std::string(engine::PreferenceStore::FileName), "updraft-preferences 2\nLevels 20\n");
  const std::string newer = newerPrefs.Path().string();

  struct Case {
    std::vector<std::string> args;
    // A part of the expected error line, searched for anywhere in it.
    const char* error;
  };
  // Where an input has two faults, the expected text also fixes the order of the checks: encode
  // with class Gold gets array.json, yet must complain of the class and not of the JSON. The
  // number 2147483648 is one above the highest 32-bit value.
  const Case cases[] = {
      {{}, "no command"},
      {{"inspect", "x"}, "unknown command 'inspect'"},
      {{"decode"}, "wrong number of arguments"},
      {{"decode", "a", "b"}, "wrong number of arguments"},
      {{"decode", Path("missing.dat")}, "cannot open"},
      {{"decode", dir}, "not a regular file"},
      {{"decode", Path("not-nrbf.dat")}, "not an MS-NRBF stream"},
      {{"decode", Path("foreign.dat")}, "holds a Foreign"},
      {{"decode", Path("huge.dat")}, "too large"},
      {{"encode", "Gold", Path("array.json"), Path("out.dat")}, "unknown record class 'Gold'"},
      {{"encode", "LevelData", Path("bad.json"), Path("out.dat")}, "not valid JSON"},
      {{"encode", "LevelData", Path("array.json"), Path("out.dat")}, "expected a JSON object"},
      {{"encode", "LevelData", Path("wrong.json"), Path("out.dat")}, "LevelData.currentLevel: expected an integer"},
      {{"encode", "LevelData", Path("missing.json"), Path("out.dat")}, "cannot open"},
      {{"encode", "LevelData", Path("array.json")}, "wrong number of arguments"},
      {{"prefs", Path("no-such-dir")}, "is not a directory"},
      {{"prefs", damaged}, "is damaged"},
      {{"set-pref", dir, "Levels", "12x"}, "'12x' is not a 32-bit integer"},
      {{"set-pref", dir, "Levels", "2147483648"}, "not a 32-bit integer"},
      {{"set-pref", dir, "Levels", "1.5"}, "not a 32-bit integer"},
      {{"set-pref", dir, "Levels", " 1"}, "not a 32-bit integer"},
      {{"set-pref", dir, "Levels", ""}, "not a 32-bit integer"},
      {{"set-pref", dir, "", "1"}, "the key is empty"},
      {{"set-pref", dir, "Levels"}, "wrong number of arguments"},
      {{"set-pref", damaged, "Levels", "20"}, "is damaged"},
      {{"delete-pref", damaged, "Levels"}, "is damaged"},
      {{"set-pref", unreadable, "Levels", "20"}, "cannot be read"},
      {{"set-pref", newer, "Levels", "20"}, "comes from a newer version"},
      {{"delete-pref", dir}, "wrong number of arguments"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, SaveTool::BadInput) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
    // Searching with rfind from position 0 can match only at the start, so this tests the prefix
    // of the line.
    EXPECT_EQ(run.err.rfind("updraft-save: ", 0), 0u) << shown << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << shown << ": " << run.err;
  }
  // The encode cases with a full argument list all name this output, and none of them may create
  // it.
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
  EXPECT_EQ(TempDir::ReadText(damagedPrefs / std::string(engine::PreferenceStore::FileName)), "damaged") << "a damaged store is left alone";
  // The refused set-pref calls on this directory must not have stored a value before they failed.
  EXPECT_TRUE(Tool({"prefs", dir}).out.find("Levels") == std::string::npos);
  EXPECT_EQ(TempDir::ReadText(newerPrefs / std::string(engine::PreferenceStore::FileName)), "updraft-preferences 2\nLevels 20\n")
      << "a newer version's store is left alone";
}

TEST_F(SaveToolTest, AFailedWriteIsStatusOne) {
  // An empty object is accepted as LevelData, with its members left at their defaults, so only the
  // missing output directory can make this call fail.
  TempDir::WriteText(Path("level.json"), "{}");
  const ToolRun run = Tool({"encode", "LevelData", Path("level.json"), Path("missing-dir/out.dat")});
  EXPECT_EQ(run.status, SaveTool::WriteFailed);
  EXPECT_NE(run.err.find("out.dat"), std::string::npos) << run.err;
}

// A named pipe once hung the tool for good, waiting for a writer.
TEST_F(SaveToolTest, ANamedPipeIsBadInputNotAHang) {
  ASSERT_TRUE(testing_support::MakeNamedPipe(Path("levelData.dat")));
  TempDir data;
  ASSERT_TRUE(testing_support::MakeNamedPipe(data / "prefs.dat"));
  const std::vector<std::vector<std::string>> uses = {
      {"decode", Path("levelData.dat")},
      {"prefs", data.Path().string()},
      {"set-pref", data.Path().string(), "Levels", "20"},
  };
  for (const auto& args : uses) {
    // Filled in by the callback below, and made anew for each use so that no result carries over
    // from the one before.
    ToolRun run{};
    // The pipe must be the one this command opens: decode is given its path directly, while the
    // preference commands find prefs.dat in the directory.
    const std::filesystem::path pipe = args[0] == "decode" ? temp / "levelData.dat" : data / "prefs.dat";
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(pipe, [&] { run = Tool(args); })) << args[0];
    EXPECT_EQ(run.status, SaveTool::BadInput) << args[0];
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << args[0] << ": " << run.err;
  }
}

// A killed run of the tool leaves temporaries; the next one that writes there removes them.
TEST_F(SaveToolTest, WritingRemovesStaleTemporaries) {
  const std::string dead = testing_support::DeadProcessId();
  // The name of a temporary holds its target file, the id of the process that wrote it and a
  // number. The id of a dead process marks it as stale.
  const std::string stale = ".prefs.dat." + dead + "-0.updraft-tmp";
  const std::string staleOut = ".out.dat." + dead + "-1.updraft-tmp";
  TempDir::WriteText(Path(stale), "half");
  TempDir::WriteText(Path(staleOut), "half");
  TempDir::WriteText(Path("level.json"), "{}");

  EXPECT_EQ(Tool({"set-pref", temp.Path().string(), "Levels", "20"}).status, SaveTool::Done);
  EXPECT_FALSE(std::filesystem::exists(Path(stale)));
  // The first command has already removed this one, so it is put back to show that encoding
  // out.dat also clears the temporary of another file in the same directory.
  TempDir::WriteText(Path(stale), "half");
  EXPECT_EQ(Tool({"encode", "LevelData", Path("level.json"), Path("out.dat")}).status, SaveTool::Done);
  EXPECT_FALSE(std::filesystem::exists(Path(stale)));
  EXPECT_FALSE(std::filesystem::exists(Path(staleOut)));
}

// A running game rewrites its files from memory, so an edit made under it would be lost: the tool
// refuses to edit a directory a game has, and still reads it.
TEST_F(SaveToolTest, EditsAreRefusedWhileAGameHasTheDirectoryAndReadsAreNot) {
  TempDir data;
  const std::string dir = data.Path().string();
  ASSERT_EQ(Tool({"set-pref", dir, "Levels", "20"}).status, SaveTool::Done);
  TempDir::WriteText(Path("level.json"), R"({"class": "LevelData", "members": {"currentLevel": 30}})");
  ASSERT_EQ(Tool({"encode", "LevelData", Path("level.json"), (data / "levelData.dat").string()}).status, SaveTool::Done);
  // The bytes before the lock is taken, to be compared after the refused edits.
  const std::string prefs = TempDir::ReadText(data / "prefs.dat");
  const std::string level = TempDir::ReadText(data / "levelData.dat");

  // The test takes the lock itself to play the part of the running game.
  engine::DirectoryLock::Refusal refusal;
  auto game = engine::DirectoryLock::Take(data.Path(), refusal);
  ASSERT_TRUE(game) << refusal.reason;
  // For encode, the directory that counts is the one holding the output file. Its input lies in
  // the fixture's other directory, which nobody has locked.
  const std::vector<std::vector<std::string>> edits = {
      {"set-pref", dir, "Levels", "30"},
      {"delete-pref", dir, "Levels"},
      {"encode", "LevelData", Path("level.json"), (data / "levelData.dat").string()},
  };
  for (const auto& args : edits) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, SaveTool::WriteFailed) << args[0];
    EXPECT_EQ(run.err, "updraft-save: another Updraft is using the data directory '" + dir +
                           "'; nothing was changed (quit the game first, or it would overwrite the change)\n");
  }
  EXPECT_EQ(TempDir::ReadText(data / "prefs.dat"), prefs);
  EXPECT_EQ(TempDir::ReadText(data / "levelData.dat"), level);
  // Reading works while the lock is still held, and shows the value from before the refused edits.
  EXPECT_EQ(nlohmann::json::parse(Tool({"prefs", dir}).out), nlohmann::json::parse(R"({"Levels": 20})"));
  EXPECT_EQ(Tool({"decode", (data / "levelData.dat").string()}).status, SaveTool::Done);

  // Letting go of the lock is the only change before the first edit is repeated, so its success
  // shows that the lock alone caused the refusal.
  game.reset();
  EXPECT_EQ(Tool({"set-pref", dir, "Levels", "30"}).status, SaveTool::Done);
  EXPECT_EQ(nlohmann::json::parse(Tool({"prefs", dir}).out), nlohmann::json::parse(R"({"Levels": 30})"));
}

}  // namespace
