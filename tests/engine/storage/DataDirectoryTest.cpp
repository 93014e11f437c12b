#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::DataDirectory;
using testing_support::TempDir;

TEST(DataDirectoryTest, OverrideIsCreatedAndCleanedOfStaleTemporaries) {
  TempDir root;
  const auto path = root / "nested/data";
  {
    auto first = DataDirectory::Open(path);
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_EQ(first->Path(), path);
  }
  TempDir::WriteText(path / ".skinsManager.dat.99-0.updraft-tmp", "interrupted");
  auto reopened = DataDirectory::Open(path);
  ASSERT_TRUE(reopened.Ok());
  EXPECT_FALSE(std::filesystem::exists(path / ".skinsManager.dat.99-0.updraft-tmp"));
}

TEST(DataDirectoryTest, OpenFailsWhereAFileStands) {
  TempDir root;
  TempDir::WriteText(root / "file", "x");
  EXPECT_FALSE(DataDirectory::Open(root / "file").Ok());
}

TEST(DataDirectoryTest, DefaultPathIsTheAppFolderUnderTheUsersDataHome) {
  TempDir home;
  const char* previous = ::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  auto path = DataDirectory::DefaultPath();
  if (previous) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(path.Ok()) << path.Error();
  EXPECT_EQ(*path, home.Path() / "updraft");
  EXPECT_TRUE(std::filesystem::is_directory(*path));
}

TEST(DataDirectoryTest, OnlyPlainSlashNamesReachFiles) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());

  for (const std::string good : {"/levelData.dat", "/a", "/.hidden", "/name with space"}) {
    auto path = dir->PathOf(good);
    ASSERT_TRUE(path.Ok()) << good;
    EXPECT_EQ(path->parent_path(), root.Path()) << good;
  }
  const std::string badNames[] = {"levelData.dat", "/", "", "//x", "/a/b", "/..", "/.", "/a\\b", std::string("/a\0b", 4)};
  for (const std::string& bad : badNames) {
    EXPECT_FALSE(dir->PathOf(bad).Ok()) << bad;
    EXPECT_FALSE(dir->Exists(bad)) << bad;
    EXPECT_FALSE(dir->ReadBytes(bad).Ok()) << bad;
    EXPECT_FALSE(dir->WriteBytes(bad, std::vector<std::uint8_t>{1}).Ok()) << bad;
    EXPECT_FALSE(dir->Delete(bad).Ok()) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(root.Path().parent_path() / "x"));
}

TEST(DataDirectoryTest, FileLifecycle) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};

  EXPECT_FALSE(dir->Exists("/Challenge.dat"));
  EXPECT_FALSE(dir->ReadBytes("/Challenge.dat").Ok());
  ASSERT_TRUE(dir->WriteBytes("/Challenge.dat", bytes).Ok());
  EXPECT_TRUE(dir->Exists("/Challenge.dat"));
  auto read = dir->ReadBytes("/Challenge.dat");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(*read, bytes);
  EXPECT_TRUE(std::filesystem::exists(root / "Challenge.dat"));

  EXPECT_TRUE(dir->Delete("/Challenge.dat").Ok());
  EXPECT_FALSE(dir->Exists("/Challenge.dat"));
  EXPECT_TRUE(dir->Delete("/Challenge.dat").Ok()) << "deleting a missing file is not an error";
}

TEST(DataDirectoryTest, ADirectoryInAFilesPlaceExistsButDoesNotRead) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  std::filesystem::create_directory(root / "levelData.dat");
  EXPECT_TRUE(dir->Exists("/levelData.dat"));
  EXPECT_FALSE(dir->ReadBytes("/levelData.dat").Ok());
}

}  // namespace
