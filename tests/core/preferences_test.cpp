/*
 * Checks how the tunable settings travel between memory and a settings store. Load takes a default
 * for each key that is absent or out of range, and Save writes the settings back under their keys.
 * Describe turns an object into JSON, which lets the tests compare two whole objects. Range checks
 * belong to loading: the setters only treat zero specially, and direct assignment to a field
 * checks nothing.
 */
#include "core/preferences.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

TEST(Preferences, FreshInstallReadsTheDefaults) {
  MemorySettingsStore store;
  Preferences prefs;
  prefs.interstitial_frequency = 5;  // loading replaces what is in memory
  Log::Clear();
  prefs.Load(store);
  EXPECT_TRUE(Log::Contains("LoadPref"));

  // Comparing the described JSON with that of an untouched object covers every described setting
  // without naming each one.
  nlohmann::json loaded;
  prefs.Describe(loaded);
  nlohmann::json defaults;
  Preferences().Describe(defaults);
  EXPECT_EQ(loaded, defaults);
  EXPECT_EQ(loaded.size(), 54u + 1u);  // every setting and the run-only flag

  EXPECT_EQ(prefs.interstitial_frequency, 90);
  EXPECT_EQ(prefs.interstital_levelup, 1);
  EXPECT_FLOAT_EQ(prefs.bonus_vip_average_upg_factor, 8.0f);
  EXPECT_EQ(prefs.launch_date, "");
  EXPECT_EQ(prefs.gems_on_level_complete, 10);

  std::vector<int> order;
  GameManager::ParseUpgradeTimes(prefs.levels_order_string, "levels_order_string", order);
  // Must stop the test on a wrong size, because front and back of an empty vector are undefined.
  ASSERT_EQ(order.size(), 33u);
  EXPECT_EQ(order.front(), 33);
  EXPECT_EQ(order.back(), 1);
  std::vector<int> speed;
  GameManager::ParseUpgradeTimes(prefs.upgrade_time_speed_string, "upgrade_time_speed_string", speed);
  EXPECT_EQ(speed.size(), 10u);
}

TEST(Preferences, SaveWritesEveryKeyAndLoadReadsItBack) {
  MemorySettingsStore store;
  // Changes an int, a float and two texts, so each kind of value is seen to survive the trip, next
  // to settings left at their defaults.
  Preferences changed;
  changed.rating_display_2 = 12;
  changed.game_life_time = 3.25f;
  changed.launch_date = "2024-05-01T12:00:00.0000000+02:00";
  changed.upgrade_time_speed_string = "10,20";
  changed.tutorial = 1;
  changed.Save(store);
  // One fewer than Describe lists, because the run-only flag is not stored.
  EXPECT_EQ(store.Entries().size(), 54u);
  EXPECT_EQ(store.GetInt("rating_display_2"), 12);
  // Settings that still have their default are written too.
  EXPECT_FLOAT_EQ(store.GetFloat("offline_per_min_factor"), 5.0f);
  EXPECT_EQ(store.GetString("upgrade_time_speed_string"), "10,20");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("isOneTimeDataSet", -1), 0);

  Preferences reloaded;
  // Reads into a fresh object, so a key that Save or Load missed shows up as a default in the
  // comparison below.
  reloaded.Load(store);
  nlohmann::json a, b;
  changed.Describe(a);
  reloaded.Describe(b);
  EXPECT_EQ(a, b);
}

// Each value is judged by itself: a bad one falls back to its default while its neighbours keep
// what was stored. The store holds values just outside their range, such as 2 for a switch, next
// to two that must pass unchanged.
TEST(Preferences, LoadReplacesValuesOutOfRangeWithTheDefaultAndSaysWhich) {
  MemorySettingsStore store;
  store.SetInt("upgrade_time_seconds_profit", 0);      // free upgrades
  store.SetInt("gems_on_level_complete", -5);          // a level end that takes gems
  store.SetInt("session_count", -1);
  store.SetInt("is_sound_add", 2);                     // a switch is 0 or 1
  store.SetFloat("offline_max_limit_hours", INFINITY);
  // NaN answers false to both "below" and "above", so a range check built only from rejecting
  // those two would let it through.
  store.SetFloat("offline_per_min_factor", NAN);
  store.SetString("upgrade_time_hire_string", "0,-5");  // times must be positive whole numbers
  store.SetString("levels_order_string", "3,x,5");
  store.SetInt("rating_frequency", 12);                // in range: kept
  // Blanks around the numbers are accepted, and the text is kept as written and not tidied.
  store.SetString("upgrade_time_speed_string", " 10, 20");
  Log::Clear();
  Preferences loaded;
  loaded.Load(store);
  // Most expectations are read from a default object, so changing a default does not break them.
  const Preferences defaults;
  EXPECT_EQ(loaded.upgrade_time_seconds_profit, defaults.upgrade_time_seconds_profit);
  EXPECT_EQ(loaded.gems_on_level_complete, defaults.gems_on_level_complete);
  EXPECT_EQ(loaded.session_count, 0);
  EXPECT_EQ(loaded.is_sound_add, 1);
  EXPECT_FLOAT_EQ(loaded.offline_max_limit_hours, defaults.offline_max_limit_hours);
  EXPECT_FLOAT_EQ(loaded.offline_per_min_factor, defaults.offline_per_min_factor);
  EXPECT_EQ(loaded.upgrade_time_hire_string, defaults.upgrade_time_hire_string);
  EXPECT_EQ(loaded.levels_order_string, defaults.levels_order_string);
  EXPECT_EQ(loaded.rating_frequency, 12);
  EXPECT_EQ(loaded.upgrade_time_speed_string, " 10, 20");
  EXPECT_TRUE(Log::Contains("Tunable gems_on_level_complete = -5 is out of range, using 10"));
  // Text values are quoted in the message, which keeps a blank or empty one visible.
  EXPECT_TRUE(Log::Contains("Tunable upgrade_time_hire_string = \"0,-5\" is out of range, using \"150\""));
  // A value that was kept must leave no message, or the log would point at healthy settings.
  EXPECT_FALSE(Log::Contains("rating_frequency"));
}

TEST(Preferences, ZeroSettersKeepTheOldValue) {
  using Setter = std::function<void(Preferences&, int)>;
  using Getter = std::function<int(const Preferences&)>;
  // std::function accepts pointers to member functions and takes the object as its first argument,
  // so one loop can drive every setter and getter pair. The last column tells settings that ignore
  // a zero from those where zero is a value like any other, such as bonus_timed_loop.
  const struct {
    const char* key;
    Setter set;
    Getter get;
    bool ignoresZero;
  } cases[] = {
      {"rating_display_1", &Preferences::SetRating_display_1, &Preferences::Rating_display_1, true},
      {"rating_display_2", &Preferences::SetRating_display_2, &Preferences::Rating_display_2, true},
      {"rating_display_3", &Preferences::SetRating_display_3, &Preferences::Rating_display_3, true},
      {"rating_time_delay", &Preferences::SetRating_time_delay, &Preferences::Rating_time_delay, true},
      {"rating_frequency", &Preferences::SetRating_frequency, &Preferences::Rating_frequency, true},
      {"inter_pause_after_RV", &Preferences::SetInter_pause_after_RV, &Preferences::Inter_pause_after_RV, true},
      {"interstitial_frequency", &Preferences::SetInterstitial_frequency, &Preferences::Interstitial_frequency, true},
      {"interstitial_first_delay", &Preferences::SetInterstitial_first_delay, &Preferences::Interstitial_first_delay, true},
      {"interstitial_first_level", &Preferences::SetInterstitial_first_level, &Preferences::Interstitial_first_level, true},
      {"rewarded_count", &Preferences::SetRewarded_count, &Preferences::Rewarded_count, true},
      {"bonus_timed_frequency", &Preferences::SetBonus_timed_frequency, &Preferences::Bonus_timed_frequency, true},
      {"bonus_timed_delay", &Preferences::SetBonus_timed_delay, &Preferences::Bonus_timed_delay, true},
      {"upgrade_time_seconds_profit", &Preferences::SetUpgradeTimeSecondsProfit, &Preferences::UpgradeTimeSecondsProfit, true},
      {"upgrade_time_seconds_hiring", &Preferences::SetUpgradeTimeSecondsHiring, &Preferences::UpgradeTimeSecondsHiring, true},
      {"upgrade_time_seconds_speed", &Preferences::SetUpgradeTimeSecondsSpeed, &Preferences::UpgradeTimeSecondsSpeed, true},
      {"interstital_levelup", &Preferences::SetInterstital_levelup, &Preferences::Interstital_levelup, false},
      {"bonus_timed_loop", &Preferences::SetBonus_timed_loop, &Preferences::Bonus_timed_loop, false},
      {"gems_on_level_complete", &Preferences::SetGems_on_level_complete, &Preferences::Gems_on_level_complete, false},
      {"session_count", &Preferences::SetSession_count, &Preferences::Session_count, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Preferences prefs;
    // Starts from 7 so that an ignored zero is visible. With rating_frequency the getter reads 7,
    // 7, -3, and with session_count 7, 0, -3. The -3 gets through although Load would replace a
    // stored negative session count.
    c.set(prefs, 7);
    EXPECT_EQ(c.get(prefs), 7);
    c.set(prefs, 0);
    EXPECT_EQ(c.get(prefs), c.ignoresZero ? 7 : 0);
    c.set(prefs, -3);  // only zero is special
    EXPECT_EQ(c.get(prefs), -3);
  }

  // Assigning the field directly, as loading and the game manager do, bypasses the rule.
  Preferences prefs;
  // Zero is stored here although SetInterstitial_frequency would have dropped it.
  prefs.interstitial_frequency = 0;
  EXPECT_EQ(prefs.Interstitial_frequency(), 0);
  prefs.SetLevels_order_string("");  // texts and floats are written as given
  EXPECT_EQ(prefs.Levels_order_string(), "");
}

}  // namespace
}  // namespace kindling
