#include <gtest/gtest.h>

#include "platform/store/store_lock.hpp"
#include "temp_dir.hpp"

namespace kindling {
namespace {

// One holder at a time, within a process as between processes (the lock is the open file's),
// and a released lock can be taken again: a run that hands its store to a child and takes it back.
TEST(StoreLock, OneHolderAtATimeAndTakenAgainAfterRelease) {
  testing::TempDir dir;
  const std::string store = dir.File("game.sqlite");
  StoreLock first(store), second(store);
  ASSERT_EQ(first.Take(), StoreLock::Outcome::Taken);
  EXPECT_EQ(first.Take(), StoreLock::Outcome::Taken) << "taking a held lock again keeps it";
  EXPECT_EQ(second.Take(), StoreLock::Outcome::Busy);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(second.BusyMessage(), "the game is already running on " + store);
  EXPECT_EQ(first.LockPath(), store + ".lock");

  first.Release();
  EXPECT_EQ(second.Take(), StoreLock::Outcome::Taken);
  EXPECT_EQ(first.Take(), StoreLock::Outcome::Busy);
  second.Release();
  EXPECT_EQ(first.Take(), StoreLock::Outcome::Taken);
  EXPECT_TRUE(std::filesystem::exists(first.LockPath())) << "the lock file stays for the next holder";
}

TEST(StoreLock, AFolderThatCannotHoldALockFileHoldsNothing) {
  testing::TempDir dir;
  StoreLock lock(dir.File("missing/game.sqlite"));
  EXPECT_EQ(lock.Take(), StoreLock::Outcome::Unavailable);
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace kindling
