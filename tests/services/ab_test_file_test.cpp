/*
 * Feeds JSON text to ParseAbTestFile and checks the RootObject it returns: known members land in
 * fields, absent ones stay zero or empty, unknown ones are passed over, and text that breaks the
 * format raises std::runtime_error.
 */
#include "services/ab_test_file.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kindling {
namespace {

TEST(AbTestFileTest, ReadsMembersByNameAndLeavesTheMissingAtZero) {
  const RootObject root = ParseAbTestFile(R"({
    "custom_ads_units": {"ios_fs": "fs-1"},
    "DefaultValues": {"ab_test_users": 40, "smartTruckAI": true, "unknown": [1]},
    "ABTests": {"B": {"panel_size": 3, "bonus_golden": true, "SpeedUpgrade_Multiplier": 0.1, "smartTruckAi": true},
                "M": {"panel_size": "not a case"}},
    "extra": null})");
  EXPECT_EQ(root.custom_ads_units.ios_fs, "fs-1");
  EXPECT_EQ(root.custom_ads_units.ios_rv, "");
  EXPECT_EQ(root.DefaultValues.ab_test_users, 40);
  EXPECT_TRUE(root.DefaultValues.smartTruckAI);
  // Case "B" fills slot 1 while the absent "A" leaves slot 0 at zero. "M" is no case, so its
  // textual panel_size is skipped, although the same text under "A" is refused below.
  EXPECT_EQ(root.ABTests[0].panel_size, 0);
  EXPECT_EQ(root.ABTests[1].panel_size, 3);
  EXPECT_TRUE(root.ABTests[1].bonus_golden);
  EXPECT_TRUE(root.ABTests[1].smartTruckAi);
  EXPECT_FLOAT_EQ(root.ABTests[1].SpeedUpgrade_Multiplier, 0.1f);
  EXPECT_EQ(ParseAbTestFile("{}").DefaultValues.ab_test_users, 0);
}

TEST(AbTestFileTest, RefusesWhatIsNotAsTheFormatSays) {
  // Types are not converted: "2", 1.5 and a 1 for a bool are all refused. 3000000000 is beyond a
  // 32-bit int, 1e300 beyond a float, and ab_test_users must lie within 0 to 100.
  for (const char* text : {"", "not json", "[]", "3", R"({"ABTests": []})", R"({"DefaultValues": 1})",
                           R"({"ABTests": {"A": 5}})", R"({"ABTests": {"A": {"panel_size": "2"}}})",
                           R"({"ABTests": {"A": {"panel_size": 1.5}}})", R"({"ABTests": {"A": {"panel_size": 3000000000}}})",
                           R"({"ABTests": {"A": {"panel_size": -1}}})", R"({"ABTests": {"A": {"bonus_golden": 1}}})",
                           R"({"ABTests": {"A": {"BucketUpgrade_Multiplier": 1e300}}})",
                           R"({"DefaultValues": {"ab_test_users": 101}})", R"({"DefaultValues": {"ab_test_users": -1}})",
                           R"({"custom_ads_units": {"ios_fs": 7}})"}) {
    EXPECT_THROW(ParseAbTestFile(text), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace kindling
