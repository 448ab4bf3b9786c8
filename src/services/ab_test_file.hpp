#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kindling {

// The A/B test file, member by member as it is written. Members missing from the document take
// 0, false or an empty text; members it does not name are ignored.
#define KINDLING_TEST_DATA(X)                                                                               \
  X(int, panel_size) X(int, rating_display_1) X(int, rating_display_2) X(int, rating_display_3)            \
  X(int, rating_time_delay) X(int, rating_frequency) X(bool, interstital_levelup) X(int, inter_pause_after_RV) \
  X(int, interstitial_frequency) X(int, interstitial_first_delay) X(int, interstitial_first_level)         \
  X(int, upgrade_time_seconds) X(bool, bonus_permanent_double) X(bool, well_booster_2x) X(bool, foot_steps) \
  X(bool, bonus_timed_loop) X(int, bonus_timed_frequency) X(int, bonus_timed_delay) X(bool, bonus_golden)   \
  X(bool, bonus_cloud) X(bool, bonus_speed) X(bool, well_quality) X(bool, vip_dog) X(bool, well_prestige)   \
  X(bool, dualWell_HideEffect) X(bool, smartUIAi) X(bool, smartTruckAi) X(bool, new_environment)           \
  X(float, BucketUpgrade_Multiplier) X(float, SpeedUpgrade_Multiplier) X(float, QualityUpgrade_Multiplier)

#define KINDLING_DEFAULT_VALUES(X)                                                                          \
  X(int, rating_display_1) X(int, rating_display_2) X(int, rating_display_3) X(int, rating_time_delay)     \
  X(int, rating_frequency) X(bool, interstital_levelup) X(int, inter_pause_after_RV)                       \
  X(int, interstitial_frequency) X(int, interstitial_first_delay) X(int, interstitial_first_level)         \
  X(int, upgrade_time_seconds) X(bool, bonus_permanent_double) X(bool, well_booster_2x) X(bool, foot_steps) \
  X(bool, bonus_timed_loop) X(int, bonus_timed_frequency) X(int, bonus_timed_delay) X(bool, bonus_golden)   \
  X(bool, bonus_cloud) X(bool, bonus_speed) X(bool, well_quality) X(bool, vip_dog) X(bool, well_prestige)   \
  X(bool, dualWell_HideEffect) X(int, ab_test_users) X(bool, new_environment) X(bool, smartUIAi)            \
  X(bool, smartTruckAI) X(float, BucketUpgrade_Multiplier) X(float, SpeedUpgrade_Multiplier)                \
  X(float, QualityUpgrade_Multiplier)

#define KINDLING_AB_MEMBER(type, name) type name{};

struct TestData {
  KINDLING_TEST_DATA(KINDLING_AB_MEMBER)
};

struct DefaultValues {
  KINDLING_DEFAULT_VALUES(KINDLING_AB_MEMBER)
};

#undef KINDLING_AB_MEMBER

struct CustomAdsUnits {
  std::string ios_fs;
  std::string ios_rv;
};

struct RootObject {
  static constexpr int kCases = 12;  // A to L
  CustomAdsUnits custom_ads_units;
  kindling::DefaultValues DefaultValues;
  std::array<TestData, kCases> ABTests;
};

// The members of a case that are tunable settings of the same name: a case sets a whole
// number when it is above 0 and a switch when it is true (CaseValue gives both as the int the
// setting takes).
#define KINDLING_CASE_TUNABLES(X)                                                                      \
  X(rating_display_1) X(rating_display_2) X(rating_display_3) X(rating_time_delay) X(rating_frequency) \
  X(interstital_levelup) X(inter_pause_after_RV) X(interstitial_frequency) X(interstitial_first_delay) \
  X(interstitial_first_level) X(bonus_permanent_double) X(bonus_timed_frequency) X(bonus_timed_delay)  \
  X(bonus_golden) X(bonus_speed)

inline int CaseValue(int value) { return value; }
inline int CaseValue(bool value) { return value ? 1 : 0; }

// Reads a downloaded document. Throws std::runtime_error naming the first thing that is not as
// the format says: not JSON, a member of another type, a whole number beyond 32 bits, a
// negative weight (`panel_size`) or a share of players (`ab_test_users`) outside 0 to 100.
RootObject ParseAbTestFile(std::string_view text);

// The letter of case `index` (0 is "A").
char CaseLetter(int index);

}  // namespace kindling
