/*
 * Checks how JSON becomes an AdsConfig: one full section is read back, then faulty sections must
 * each leave the defaults in place. FromJson reports a bad value through the log and still returns
 * a configuration, so the test looks at both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ads/ads_config.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

TEST(AdsConfig, ReadsTheSectionAndKeepsTheDefaultForEveryBadValue) {
  const AdsConfig good = AdsConfig::FromJson(nlohmann::json::parse(R"({
    "sdkKey": "key", "interstitialUnit": "i1", "rewardedUnit": "r1", "privacyPolicyUrl": "https://x.invalid/p",
    "house": {"loadSeconds": 3, "fillRate": 0.5, "failureRate": 0.25, "repeatCallbacks": 2,
              "consentDialog": "doesNotApply", "creatives": [{"title": "T", "text": "x"}, {"title": "U"}]}})"));
  EXPECT_EQ(good.sdkKey, "key");
  EXPECT_EQ(good.rewardedUnit, "r1");
  EXPECT_FLOAT_EQ(good.house.loadSeconds, 3.0f);
  EXPECT_FLOAT_EQ(good.house.fillRate, 0.5f);
  EXPECT_EQ(good.house.repeatCallbacks, 2);
  EXPECT_EQ(good.house.consentDialog, ConsentDialogState::DoesNotApply);
  ASSERT_EQ(good.house.creatives.size(), 2u);
  // A creative may lack its text, which then stays empty, but not its title, as a row below shows.
  EXPECT_EQ(good.house.creatives[1].text, "");

  const HouseAdsConfig defaults;
  const char* bad[] = {
      R"({"house": {"fillRate": 1.5}})",      R"({"house": {"failureRate": -0.1}})",
      R"({"house": {"loadSeconds": "1"}})",   R"({"house": {"repeatCallbacks": 9}})",
      R"({"house": {"consentDialog": "yes"}})", R"({"house": {"creatives": [{"text": "no title"}, 3]}})",
      R"({"house": []})",                     R"({"sdkKey": 5})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Cleared for each row, so the message found belongs to this row and not to an earlier one.
    Log::Clear();
    const AdsConfig config = AdsConfig::FromJson(nlohmann::json::parse(text));
    EXPECT_TRUE(Log::Contains("services configuration: ads."));
    // The same checks run for every row, so a bad value must not disturb its neighbours either: a
    // fillRate of 1.5 leaves failureRate at its default too.
    EXPECT_FLOAT_EQ(config.house.fillRate, defaults.fillRate);
    EXPECT_FLOAT_EQ(config.house.failureRate, defaults.failureRate);
    EXPECT_FLOAT_EQ(config.house.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(config.house.repeatCallbacks, defaults.repeatCallbacks);
    EXPECT_EQ(config.house.consentDialog, ConsentDialogState::Applies);
    EXPECT_TRUE(config.house.creatives.empty());
    EXPECT_EQ(config.sdkKey, "");
  }
}

}  // namespace
}  // namespace kindling
