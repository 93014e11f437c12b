#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

namespace {

using engine::Storage;

TEST(StorageTest, TheFirstReasonIsKeptAndTheNoticeIsTakenOnce) {
  Storage::Reset();
  EXPECT_TRUE(Storage::ProgressKept());
  EXPECT_FALSE(Storage::TakeNotice()) << "nothing to tell while progress is kept";

  Storage::ReportNotKept("data directory '/ro' cannot be written");
  Storage::ReportNotKept("save file '/ro/levelData.dat' not written");
  EXPECT_FALSE(Storage::ProgressKept());
  EXPECT_EQ(Storage::Problem(), "data directory '/ro' cannot be written");
  EXPECT_TRUE(Storage::TakeNotice());
  EXPECT_FALSE(Storage::TakeNotice());

  Storage::Reset();
  EXPECT_TRUE(Storage::ProgressKept());
  EXPECT_TRUE(Storage::Problem().empty());
}

}  // namespace
