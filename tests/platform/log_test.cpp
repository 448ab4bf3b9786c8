/*
 * Checks that the log keeps a bounded number of lines and returns the newest ones in order.
 */
#include "platform/log/log.hpp"

#include <gtest/gtest.h>

namespace kindling {
TEST(Log, KeepsTheNewestLinesOldestFirst) {
  Log::Clear();
  // Numbers run from 0 to kKept + 2, three more than fit.
  for (int i = 0; i < static_cast<int>(Log::kKept) + 3; ++i) Log::Info("line " + std::to_string(i));
  auto last = Log::Last(2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0], "info: line " + std::to_string(Log::kKept + 1));
  EXPECT_EQ(last[1], "info: line " + std::to_string(Log::kKept + 2));
  EXPECT_FALSE(Log::Contains("line 2\n"));
  Log::Clear();
  EXPECT_TRUE(Log::Last(5).empty());
}
}  // namespace kindling
