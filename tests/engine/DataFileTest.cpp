#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/DataTreeJson.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// JSON text of exactly `bytes` bytes, or past the cap text that is no JSON at all.
std::string JsonOfSize(std::uintmax_t bytes) {
  const std::string open = "{\"Pad\": \"", close = "\"}";
  return open + std::string(bytes - open.size() - close.size(), 'x') + close;
}

// Designers' data files once had no size cap and took about fifteen times their size in memory: a
// 347 MB challenge list was accepted at 5 GB. A file past the cap is refused, in one line naming
// it, before it is parsed, wherever in the data it lies; one at the cap is read.
TEST(DataFileTest, AFileLargerThanTheCapIsRefusedBeforeItIsParsed) {
  struct Case {
    const char* file;
    std::uintmax_t bytes;
    bool json;
    bool accepted;
  };
  const Case cases[] = {
      {"templates/challenges.json", engine::kMaxDataFileBytes + 1, true, false},
      {"templates/obstacles.json", engine::kMaxDataFileBytes + 1, false, false},
      {"screens/Big.json", engine::kMaxDataFileBytes + 1, true, false},
      {"screens/parts/big.json", engine::kMaxDataFileBytes + 1, true, false},
      {"tuning.json", 3 * engine::kMaxDataFileBytes, false, false},
      {"tuning.json", engine::kMaxDataFileBytes, true, true},
      {"templates/progress.json", engine::kMaxDataFileBytes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(c.bytes) + " bytes");
    TempDir data;
    std::filesystem::create_directories(data / "screens/parts");
    std::filesystem::create_directories(data / "templates");
    TempDir::WriteText(data / c.file, c.json ? JsonOfSize(c.bytes) : std::string(c.bytes, '['));
    engine::DataLibrary library;
    try {
      library.LoadDirectory(data.Path());
      EXPECT_TRUE(c.accepted);
    } catch (const engine::DataError& error) {
      EXPECT_FALSE(c.accepted);
      const std::string message = error.what();
      EXPECT_EQ(message, (data / c.file).string() + ": " + std::to_string(c.bytes) +
                             " bytes, more than the 2 MiB a data file may hold");
    }
  }
}

TEST(DataFileTest, AFileWithinTheCapIsReadOrRefusedAsJson) {
  TempDir data;
  TempDir::WriteText(data / "ok.json", "{\"a\": [1, 2]}");
  TempDir::WriteText(data / "bad.json", "{\"a\": [1, 2}");
  EXPECT_EQ(engine::JsonFromTree(engine::ReadDataFile(data / "ok.json").Root()), (nlohmann::json{{"a", {1, 2}}}));
  try {
    engine::ReadDataFile(data / "bad.json");
    ADD_FAILURE() << "a broken file was read";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(std::string(error.what()).rfind((data / "bad.json").string() + ": not valid JSON: ", 0), 0u) << error.what();
  }
  EXPECT_THROW(engine::ReadDataFile(data / "absent.json"), engine::DataError);
}

}  // namespace
