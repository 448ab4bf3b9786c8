#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/random/random.hpp"

namespace kindling {
namespace {

TEST(Random, ASeedGivesTheSameNumbersEverywhere) {
  // Pinned: the web build and every compiler must draw exactly these.
  Random random(12345);
  std::vector<std::uint32_t> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(random.NextUint());
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));
  EXPECT_EQ(random.Range(0, 1000), 295);

  Random again(12345);
  Random other(12346);
  random.Seed(12345);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    std::uint32_t value = random.NextUint();
    EXPECT_EQ(again.NextUint(), value);
    differences += other.NextUint() != value;
  }
  EXPECT_GT(differences, 95);
}

TEST(Random, ValuesStayInTheirRanges) {
  Random random(7);
  for (int i = 0; i < 100000; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    int whole = random.Range(-3, 4);
    ASSERT_GE(whole, -3);
    ASSERT_LT(whole, 4);
    float real = random.Range(2.5f, -1.5f);
    ASSERT_GE(real, -1.5f);
    ASSERT_LE(real, 2.5f);
    int wide = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, -5), 5);
  EXPECT_EQ(random.Range(1.25f, 1.25f), 1.25f);
}

TEST(Random, WholeNumbersComeEvenly) {
  // Seven buckets do not divide 2^32, so a plain modulo would favour the low ones; this only
  // catches gross slips (a bucket never drawn, an end off by one).
  Random random(99);
  int counts[7] = {};
  constexpr int kDraws = 70000;
  for (int i = 0; i < kDraws; ++i) ++counts[random.Range(10, 17) - 10];
  for (int count : counts) {
    EXPECT_GT(count, kDraws / 7 * 95 / 100);
    EXPECT_LT(count, kDraws / 7 * 105 / 100);
  }
}

}  // namespace
}  // namespace kindling
