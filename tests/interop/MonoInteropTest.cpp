// Cross-checks our save-file codec against Mono's binary formatter: the C# program beside this
// file defines the six record classes with our member names and is compiled here with mcs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveSamples.h"

namespace {

using testing_support::AnySaveRecord;
using testing_support::SaveSample;
using testing_support::TempDir;
using Json = nlohmann::json;

// An object stands for a wrapped integer, whose number is under "value". Whatever is not a
// boolean, string or object is read as an integer, so a null ends in the last line and makes the
// JSON library throw; the tests on null members write their lines by hand instead.
std::string Scalar(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object()) return std::to_string(value["value"].get<std::int32_t>());
  return std::to_string(value.get<std::int64_t>());
}

// The record in the C# program's "path=value" form, from its JSON form.
std::vector<std::string> Flatten(const AnySaveRecord& record) {
  // The lambda is generic so that one visit serves whichever record type the variant holds.
  const Json json = std::visit([](const auto& r) { return game::ToJson(r); }, record);
  std::vector<std::string> lines;
  for (const auto& [name, value] : json["members"].items()) {
    if (!value.is_array()) {
      lines.push_back(name + "=" + Scalar(value));
      continue;
    }
    // The count line keeps an empty list visible, since it has no element lines. A list of two
    // gives "name.count=2", then "name[0].member=..." and "name[1].member=..." for each member of
    // its items.
    lines.push_back(name + ".count=" + std::to_string(value.size()));
    for (std::size_t i = 0; i < value.size(); ++i) {
      for (const auto& [member, item] : value[i].items()) {
        lines.push_back(name + "[" + std::to_string(i) + "]." + member + "=" + Scalar(item));
      }
    }
  }
  return lines;
}

// Keying by path makes a comparison independent of line order, which matters because the JSON
// object yields its members sorted by name and not as declared.
std::map<std::string, std::string> AsMap(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> map;
  for (const std::string& line : lines) {
    // Only the first '=' splits, so a value may hold more of them: "a=b=c" becomes key "a" with
    // value "b=c". A line without '=' is dropped, and of two lines with one key the later wins.
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) map[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return map;
}

// Undoes Join: a line counts only once its newline is found, so text after the last newline is
// dropped and "a=1\nb=2" gives just "a=1".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The conversion to unsigned keeps each byte's bits: a char of -1 becomes 255.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  const std::string text = TempDir::ReadText(file);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The C# program is compiled once for the whole suite, and the static members carry the outcome to
// each test; `work` belongs to the fixture object, which gtest makes anew for each test.
class MonoInteropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
      // Only recorded here; SetUp does the skipping. `build` stays null on this path, so nothing
      // may use it before SetUp has let the test through.
      skipReason = "mcs or mono is not installed (Debian packages mono-mcs and mono-runtime)";
      return;
    }
    build = std::make_unique<TempDir>();
    // The assembly must be named Updraft, version 1.0.0.0 (set in the source), so that Mono's
    // formatter names exactly our library and its bytes can be compared with ours unchanged.
    const std::string command = "mcs -nologo -out:" + (build->Path() / "Updraft.exe").string() + " " +
                                UPDRAFT_SOURCE_DIR "/tests/interop/UpdraftInterop.cs > " +
                                (build->Path() / "mcs.log").string() + " 2>&1";
    if (std::system(command.c_str()) != 0) compileError = TempDir::ReadText(build->Path() / "mcs.log");
  }
  static void TearDownTestSuite() { build.reset(); }

  void SetUp() override {
    // Comes first so that a machine without the tools skips rather than fails. After a skip or a
    // failed assertion here gtest does not run the test body.
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    ASSERT_TRUE(compileError.empty()) << "mcs failed:\n" << compileError;
  }

  // Runs the jobs in one Mono process.
  ::testing::AssertionResult Batch(const std::vector<std::string>& jobs) {
    TempDir::WriteText(work / "jobs.txt", Join(jobs));
    const std::string command = "mono " + (build->Path() / "Updraft.exe").string() + " batch " +
                                (work / "jobs.txt").string() + " > " + (work / "mono.log").string() + " 2>&1";
    // The log holds both output streams of the run, so the failure message shows what the program
    // printed.
    if (std::system(command.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mono failed:\n" << TempDir::ReadText(work / "mono.log");
  }

  // Has Mono write each sample from its values; returns the files in sample order.
  std::vector<std::filesystem::path> MonoWrites(const std::vector<SaveSample>& samples,
                                                const std::vector<std::vector<std::string>>& values) {
    std::vector<std::string> jobs;
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Both file names come from the sample's name, so names must differ within one call or a
      // later sample would overwrite an earlier one's files. `values` is matched by index and
      // needs an entry for each sample.
      const auto valuesFile = work / (samples[i].name + ".values");
      TempDir::WriteText(valuesFile, Join(values[i]));
      files.push_back(work / (samples[i].name + ".mono"));
      jobs.push_back("write " + testing_support::ClassNameOf(samples[i].record) + " " + valuesFile.string() + " " +
                     files.back().string());
    }
    // An ASSERT cannot be used in a function that returns a value, so after a failed batch the
    // caller still gets the paths, though the files may not exist.
    EXPECT_TRUE(Batch(jobs));
    return files;
  }

  std::vector<std::vector<std::string>> ValuesOf(const std::vector<SaveSample>& samples) {
    std::vector<std::vector<std::string>> values;
    for (const SaveSample& s : samples) values.push_back(Flatten(s.record));
    return values;
  }

  static inline std::unique_ptr<TempDir> build;
  static inline std::string skipReason;
  static inline std::string compileError;
  TempDir work;
};

TEST_F(MonoInteropTest, WeReadWhatMonoWrites) {
  std::vector<SaveSample> samples = testing_support::SaveSamples();
  std::vector<std::vector<std::string>> values = ValuesOf(samples);
  // Null members as the formatter writes them: ObjectNull records in the root's values.
  samples.push_back({"NullMembers", game::ChallengeData{}});
  // The record added above is also the expected result: a null string and a null list must decode
  // to the same values as a default-made record.
  values.push_back({"m_currentChallengeName.null=1", "challengesList.null=1"});
  samples.push_back({"NullList", game::Skins{}});
  values.push_back({"gliderShips.null=1"});

  const auto files = MonoWrites(samples, values);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The visit recovers the record's static type, which Decode needs as its template argument.
    std::visit(
        [&](const auto& expected) {
          using R = std::decay_t<decltype(expected)>;
          const auto decoded = game::Decode<R>(ReadBytes(files[i]));
          // Guards the dereference below. It returns from the lambda only, so the remaining
          // samples are still checked.
          ASSERT_TRUE(decoded.Ok()) << samples[i].name << ": " << decoded.Error();
          EXPECT_EQ(*decoded, expected) << samples[i].name;
        },
        samples[i].record);
  }
}

TEST_F(MonoInteropTest, ANullListIsWrittenAsTheFormatterWritesIt) {
  // The record here only supplies the class name for the job; what Mono writes comes from the
  // value lines, where the list is null and not empty.
  const auto files = MonoWrites({{"NullList", game::Skins{4, {}}}}, {{"currentSkin=4", "gliderShips.null=1"}});
  const auto ours =
      game::EncodeFromJson("Skins", nlohmann::json::parse(R"({"members": {"currentSkin": 4, "gliderShips": null}})"));
  ASSERT_TRUE(ours.Ok()) << ours.Error();
  const std::vector<std::uint8_t> monos = ReadBytes(files[0]);
  EXPECT_EQ(*ours, monos);
  // The way back must keep the difference too: the JSON form shows null, not an empty array.
  const auto shown = game::DecodeToJson(monos);
  ASSERT_TRUE(shown.Ok()) << shown.Error();
  EXPECT_TRUE((*shown)["members"]["gliderShips"].is_null()) << shown->dump();
}

TEST_F(MonoInteropTest, MonoReadsWhatWeWrite) {
  const std::vector<SaveSample> samples = testing_support::SaveSamples();
  std::vector<std::string> jobs;
  for (const SaveSample& s : samples) {
    const auto bytes = testing_support::EncodeAny(s.record);
    // Built from a pair of iterators, the string keeps zero bytes that would end a C string.
    TempDir::WriteText(work / (s.name + ".ours"), std::string(bytes.begin(), bytes.end()));
    jobs.push_back("read " + (work / (s.name + ".ours")).string() + " " + (work / (s.name + ".read")).string());
  }
  // Must stop the test on failure, as the loop below reads the files this batch writes.
  ASSERT_TRUE(Batch(jobs));
  for (const SaveSample& s : samples) {
    const auto read = AsMap(Lines(TempDir::ReadText(work / (s.name + ".read"))));
    auto expected = AsMap(Flatten(s.record));
    // The program also reports the class it found, which Flatten does not give. Whole maps are
    // compared, so a missing or an extra member fails as well as a wrong value.
    expected["class"] = testing_support::ClassNameOf(s.record);
    EXPECT_EQ(read, expected) << s.name;
  }
}

// Stricter than the two reading tests: a file both sides can read could still differ in its bytes,
// for instance in the order of its records.
TEST_F(MonoInteropTest, OurBytesEqualMonosForTheSameValues) {
  const std::vector<SaveSample> samples = testing_support::SaveSamples();
  const auto files = MonoWrites(samples, ValuesOf(samples));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(testing_support::EncodeAny(samples[i].record), ReadBytes(files[i])) << samples[i].name;
  }
}

}  // namespace
