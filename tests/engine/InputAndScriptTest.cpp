/*
 * Covers what happens before a frame runs: turning raw pointer events into per-frame state,
 * parsing scripts and command-line flags, and checking the files they name. InputState is fed a
 * list of events per BeginFrame and its flags are read in between, so its tests depend on the
 * order of the calls. The parsers do not throw on bad input here; they return an error string
 * beside the result, and the tests match its text because a user will read it.
 */
#include <gtest/gtest.h>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"
#include "engine/input/Input.h"
#include "engine/storage/NamedPipe.h"
#include "support/TempDir.h"

namespace {

using Kind = engine::InputEvent::Kind;

TEST(InputStateTest, HeldRunsFromThePressUpToTheFrameBeforeTheRelease) {
  engine::InputState s;
  s.BeginFrame({{Kind::PointerDown, {10, 20}}});
  EXPECT_TRUE(s.pointerWentDown);
  EXPECT_TRUE(s.pointerHeld);
  // A frame without events clears the one-frame flag for the press but leaves the pointer held, as
  // being held is a state and not an event.
  s.BeginFrame({});
  EXPECT_FALSE(s.pointerWentDown);
  EXPECT_TRUE(s.pointerHeld);
  // The move and the release arrive together. The position is updated, and held is already false
  // on the frame that reports the release.
  s.BeginFrame({{Kind::PointerMove, {30, 40}}, {Kind::PointerUp, {30, 40}}});
  EXPECT_TRUE(s.pointerWentUp);
  EXPECT_FALSE(s.pointerHeld);
  EXPECT_EQ(s.pointerPosition, (engine::Vector2{30, 40}));
  s.BeginFrame({});
  EXPECT_FALSE(s.pointerWentUp);
}

TEST(InputStateTest, APressAndReleaseInOneFrameIsSpreadOverTwo) {
  engine::InputState s;
  // If both were applied at once, code that asks once a frame would never see the pointer held.
  // The press is shown now and the release kept for the next frame, while Back, which has no
  // second half, is not delayed.
  s.BeginFrame({{Kind::PointerDown, {1, 1}}, {Kind::PointerUp, {1, 1}}, {Kind::Back, {}}});
  EXPECT_TRUE(s.pointerWentDown);
  EXPECT_TRUE(s.pointerHeld);
  EXPECT_FALSE(s.pointerWentUp);
  EXPECT_TRUE(s.backPressed);
  // No new event is passed in, so the release seen here can only be the one kept from the frame
  // before.
  s.BeginFrame({});
  EXPECT_TRUE(s.pointerWentUp);
  EXPECT_FALSE(s.pointerHeld);
  EXPECT_FALSE(s.backPressed);
}

TEST(ScriptTest, ParsesEveryCommand) {
  const auto parsed = engine::ParseScript(
      "# a comment\nwait 1.5\nframes 10  # trailing\ndown 0.5 0.8\nmove 0.3 0.8\nup\ntap TapToStart\ntap Button 2\n"
      "key escape\ndump out.json\nscreenshot shot.png\n",
      "s.txt");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.commands.size(), 10u);
  using K = engine::ScriptCommand::Kind;
  EXPECT_EQ(parsed.commands[0].kind, K::Wait);
  EXPECT_DOUBLE_EQ(parsed.commands[0].seconds, 1.5);
  EXPECT_EQ(parsed.commands[1].frames, 10);
  // Script positions are fractions of the screen from 0 to 1, not pixels.
  EXPECT_EQ(parsed.commands[2].point, (engine::Vector2{0.5f, 0.8f}));
  EXPECT_EQ(parsed.commands[6].index, 2);
  EXPECT_EQ(parsed.commands[8].name, "out.json");
  EXPECT_EQ(parsed.commands[8].line, 10);
  EXPECT_EQ(parsed.commands[9].kind, K::Screenshot);
  EXPECT_EQ(parsed.commands[9].name, "shot.png");
  EXPECT_EQ(engine::FirstWindowOnlyLine(parsed.commands), 11) << "only the window build takes screenshots";
  // The first nine commands stop just before the screenshot. The answer 0 means that there is no
  // such line, which is unambiguous since lines count from 1.
  EXPECT_EQ(engine::FirstWindowOnlyLine({parsed.commands.begin(), parsed.commands.begin() + 9}), 0);
}

TEST(ScriptTest, ABadLineIsNamedWithItsNumber) {
  // The expected texts are beginnings of messages. A position may reach 1 but not pass it, so
  // 1.0001 is already off the screen, and counts are limited even where they fit 64 bits:
  // 9223372036854775807 is the largest signed value and is still refused.
  const std::pair<const char*, const char*> cases[] = {
      {"wait\n", "s.txt:1: expected 'wait SECONDS'"},
      {"frames 1\nwait -1\n", "s.txt:2: expected 'wait SECONDS'"},
      {"frames x\n", "s.txt:1: expected 'frames N'"},
      {"down 0.5\n", "s.txt:1: expected 'down X Y'"},
      {"tap\n", "s.txt:1: expected 'tap NAME [K]'"},
      {"tap A -1\n", "s.txt:1: expected 'tap NAME [K]' with K from 0"},
      {"key space\n", "s.txt:1: expected 'key escape', 'key f11' or 'key m'"},
      {"key f12\n", "s.txt:1: expected 'key escape', 'key f11' or 'key m'"},
      {"focus\n", "s.txt:1: expected 'focus in' or 'focus out'"},
      {"focus away\n", "s.txt:1: expected 'focus in' or 'focus out'"},
      {"jump 3\n", "s.txt:1: unknown command 'jump'"},
      // Values that once passed and then misbehaved: a wait that left the frame counter negative,
      // presses off the screen.
      {"wait 1e300\n", "s.txt:1: 'wait 1e300' is longer than a run can count"},
      {"frames 9223372036854775807\n", "s.txt:1: 'frames 9223372036854775807' is more than a run can count"},
      {"down 2 3\n", "s.txt:1: 'down 2 3' is off the screen"},
      {"move 0.5 -0.1\n", "s.txt:1: 'move 0.5 -0.1' is off the screen"},
      {"down 0.5 1.0001\n", "s.txt:1: 'down 0.5 1.0001' is off the screen"},
      {"screenshot\n", "s.txt:1: expected 'screenshot FILE'"},
      {"screenshot a.png b.png\n", "s.txt:1: expected 'screenshot FILE'"},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = engine::ParseScript(text, "s.txt");
    EXPECT_EQ(parsed.error.rfind(expected, 0), 0u) << text << " gave " << parsed.error;
    // A script is taken whole or not at all: in the second case "frames 1" is a good line, yet it
    // is dropped with the bad one after it.
    EXPECT_TRUE(parsed.commands.empty());
  }
}

TEST(RunOptionsTest, BadFlagsGiveOneClearLine) {
  // The limit on length is one of frames. At 1000 frames per second, 9007199254740 seconds are the
  // most whole seconds that stay within 2^53 = 9007199254740992 frames, and 1e14 seconds would be
  // 1e17 frames. The refused 9007199254740993 is 2^53 + 1, the first whole number that a double
  // cannot hold.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"--headless", "--fps", "0"}, "--fps needs"},
      {{"--headless", "--fps"}, "--fps needs"},
      {{"--headless", "--seed", "-3"}, "--seed needs"},
      {{"--headless", "--frames", "10", "--seconds", "1"}, "cannot be used together"},
      {{"--headless", "--fullscreen"}, "need the window"},
      {{"--headless", "--renderer", "software"}, "need the window"},
      {{"--renderer", "vulkan"}, "--renderer needs"},
      {{"--renderer"}, "--renderer needs"},
      // Once accepted, and the run ended at frame 0 with status 0.
      {{"--headless", "--seconds", "1e300"}, "--seconds is too long"},
      {{"--headless", "--seconds", "1.6e17"}, "--seconds is too long"},
      {{"--headless", "--seconds", "1e14", "--fps", "1000"}, "--seconds is too long: at most 9007199254740 seconds at 1000"},
      {{"--headless", "--frames", "9007199254740993"}, "--frames needs"},
  };
  for (const auto& [args, expected] : cases) {
    const auto parsed = engine::ParseRunOptions(args);
    EXPECT_NE(parsed.error.find(expected), std::string::npos) << parsed.error;
  }
}

TEST(ScriptTest, ABinaryFileIsEchoedEscaped) {
  // The length is given because the bytes include a NUL. It is one short of the literal, so the
  // final newline is left out and the line ends with the text.
  const std::string garbage("\x7f\x1b[2J\xff\x00\x01zz\\ 1\n", 13);
  const auto parsed = engine::ParseScript(garbage, "bin\x1b.txt");
  // The quoted word ends at the space. The backslash is itself written as \x5C, so that a real one
  // cannot be mistaken for the start of an escape, and the file name is escaped in the same way.
  EXPECT_EQ(parsed.error, "bin\\x1B.txt:1: unknown command '\\x7F\\x1B[2J\\xFF\\x00\\x01zz\\x5C'") << parsed.error;
  for (const char c : parsed.error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
  // The limit counts the characters kept; the three dots are added after them.
  EXPECT_EQ(engine::Printable(std::string(50, 'a'), 40), std::string(40, 'a') + "...");
}

TEST(RunOptionsTest, TheNamedFilesAreCheckedBeforeTheRun) {
  testing_support::TempDir dir;
  testing_support::TempDir::WriteText(dir / "script.txt", "frames 1\n");
  testing_support::TempDir::WriteText(dir / "old.json", "kept");
  std::filesystem::create_directory(dir / "folder");
  // Opening a named pipe for reading can wait for a writer without end, so a check that simply
  // opened it would hang this test.
  ASSERT_TRUE(testing_support::MakeNamedPipe(dir / "pipe"));
  // Sets only the files and the headless flag, so a reported problem comes from one of the two
  // paths.
  auto with = [&](std::optional<std::filesystem::path> script, std::optional<std::filesystem::path> dump) {
    engine::RunOptions o;
    o.headless = true;
    o.script = std::move(script);
    o.dump = std::move(dump);
    return engine::CheckRunFiles(o);
  };
  struct Case {
    const char* name;
    std::string problem;
    const char* expected;  // empty: no problem
  };
  // The checks run while this table is being built, before the first expectation is looked at.
  const Case cases[] = {
      {"script and dump fine", with(dir / "script.txt", dir / "new.json"), ""},
      {"an existing dump", with(std::nullopt, dir / "old.json"), ""},
      {"a script that is a directory", with(dir / "folder", std::nullopt), "--script: '"},
      {"a missing script", with(dir / "missing.txt", std::nullopt), "--script: cannot open"},
      {"a script that is a pipe", with(dir / "pipe", std::nullopt), "not a regular file"},
      {"a dump into a missing directory", with(std::nullopt, dir / "no" / "dump.json"), "--dump: cannot write"},
      {"a dump that is a directory", with(std::nullopt, dir / "folder"), "--dump: '"},
  };
  for (const Case& c : cases) {
    // A case without a problem needs a test for equality, because searching for an empty string
    // succeeds in any text and would let every message through.
    if (*c.expected == 0) {
      EXPECT_EQ(c.problem, "") << c.name;
    } else {
      EXPECT_NE(c.problem.find(c.expected), std::string::npos) << c.name << ": " << c.problem;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "new.json")) << "the check leaves no file behind";
  // Checking that a dump can be written must not empty a file that is already there.
  EXPECT_EQ(testing_support::TempDir::ReadText(dir / "old.json"), "kept");
}

TEST(RunOptionsTest, GoodFlagsAreRead) {
  const auto parsed = engine::ParseRunOptions({"--headless", "--seed", "42", "--fps", "30", "--seconds", "2.5",
                                               "--screen", "Game", "--data-dir", "/tmp/x", "--realtime", "--autoplay"});
  // An ASSERT, as the optionals below are dereferenced and would be unset after a failed parse.
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.seed, 42u);
  EXPECT_EQ(parsed.options.fps, 30);
  EXPECT_DOUBLE_EQ(*parsed.options.seconds, 2.5);
  EXPECT_EQ(*parsed.options.screen, "Game");
  EXPECT_TRUE(parsed.options.realtime);
  EXPECT_TRUE(parsed.options.autoplay);
  EXPECT_TRUE(parsed.options.fixedFrameTime);

  // The window build plays scripts too, and takes flags of its own.
  const auto window = engine::ParseRunOptions({"--script", "a.txt", "--dump", "d.json", "--frames", "9", "--fullscreen",
                                               "--renderer", "software"});
  ASSERT_EQ(window.error, "");
  // The window is the default; only --headless turns it off. Neither --script nor --dump implies a
  // headless run.
  EXPECT_FALSE(window.options.headless);
  EXPECT_FALSE(window.options.fixedFrameTime) << "paced unless --fps is given";
  EXPECT_TRUE(window.options.fullscreen);
  EXPECT_EQ(window.options.renderer, engine::RunOptions::Renderer::Software);
}

}  // namespace

namespace {

TEST(InputStateTest, APressRightAfterAReleaseWaitsForTheNextFrame) {
  engine::InputState s;
  s.BeginFrame({{Kind::PointerDown, {1, 1}}});
  // The mirror of a quick tap: here the release is shown at once and the press is held back.
  // Applied together they would leave the pointer looking held throughout, and the release would
  // be lost.
  s.BeginFrame({{Kind::PointerUp, {1, 1}}, {Kind::PointerDown, {5, 5}}});
  EXPECT_TRUE(s.pointerWentUp);
  EXPECT_FALSE(s.pointerHeld);
  s.BeginFrame({});
  EXPECT_TRUE(s.pointerWentDown);
  EXPECT_TRUE(s.pointerHeld);
  // The kept press brings its own position with it, although this frame has no events.
  EXPECT_EQ(s.pointerPosition, (engine::Vector2{5, 5}));
}

}  // namespace
