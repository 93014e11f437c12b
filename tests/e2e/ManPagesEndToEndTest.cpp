#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// The page's text with roff's escaped hyphens made plain.
std::string PageText(const std::filesystem::path& page) {
  return std::regex_replace(testing_support::ReadFile(page), std::regex(R"(\\-)"), "-");
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

std::string RunToEnd(const TempDir& work, const std::vector<std::string>& args) {
  testing_support::ChildProcess child(args, work / "out.txt", work / "err.txt");
  EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 0) << child.Err();
  return child.Out();
}

// The manual pages list exactly the flags and commands that --help does, and the version that
// --version prints: a flag added to one and not the other fails here.
TEST(ManPagesEndToEnd, EachPageAgreesWithItsProgramsHelpAndVersion) {
  struct Case {
    const char* program;
    const char* page;
    const char* commands;  // the pattern of a command word in --help, and in the page's synopsis
    const char* pageCommands;
  };
  const Case cases[] = {
      {"updraft", "updraft.6", nullptr, nullptr},
      {"updraft-save", "updraft-save.1", R"(\n  updraft-save ([a-z-]+))", R"(\n\.B updraft-save ([a-z-]+))"},
  };
  const std::regex flag(R"((--[a-z][a-z-]*))");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir work;
    const std::string binary = std::string(UPDRAFT_BINARY_DIR) + "/" + c.program;
    const std::string help = RunToEnd(work, {binary, "--help"});
    const std::string version = RunToEnd(work, {binary, "--version"});
    const std::string page = PageText(std::filesystem::path(UPDRAFT_BINARY_DIR) / "desktop" / c.page);
    ASSERT_FALSE(page.empty()) << "no page " << c.page;

    EXPECT_EQ(Matches(page, flag), Matches(help, flag));
    if (c.commands) {
      const std::set<std::string> listed = Matches(help, std::regex(c.commands));
      EXPECT_FALSE(listed.empty()) << help;
      EXPECT_EQ(Matches(page, std::regex(c.pageCommands)), listed);
    }

    std::smatch th;
    ASSERT_TRUE(std::regex_search(page, th, std::regex(R"(\.TH \S+ \d \S+ "Updraft ([^"]+)\")"))) << "a .TH line";
    EXPECT_EQ(version.rfind(std::string(c.program) + " " + th[1].str(), 0), 0u) << version << " against the page's " << th[1];
  }
}

}  // namespace
