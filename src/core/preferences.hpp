#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace kindling {

class SettingsStore;

// Every tunable setting: type, store key (also the field's name), property name, default,
// whether its setter keeps the old value when given 0, and the range a loaded value must be in
// (for a list, every entry: a comma-separated list of whole numbers; a range of 0..0 leaves a
// text free). One table so loading, saving, checking and the state dump can never miss a setting.
#define KINDLING_PREFERENCES(X)                                                                         \
  X(int, rating_display_1, Rating_display_1, 3, true, 0, 1000000)                                       \
  X(int, rating_display_2, Rating_display_2, 10, true, 0, 1000000)                                      \
  X(int, rating_display_3, Rating_display_3, 15, true, 0, 1000000)                                      \
  X(int, rating_time_delay, Rating_time_delay, 1200, true, 0, 1000000)                                  \
  X(int, rating_frequency, Rating_frequency, 8, true, 0, 1000000)                                       \
  X(int, inter_pause_after_RV, Inter_pause_after_RV, 120, true, 0, 1000000)                             \
  X(int, interstitial_frequency, Interstitial_frequency, 90, true, 0, 1000000)                          \
  X(int, interstitial_first_delay, Interstitial_first_delay, 120, true, 0, 1000000)                     \
  X(int, interstital_levelup, Interstital_levelup, 1, false, 0, 1000000)                                \
  X(int, interstitial_first_level, Interstitial_first_level, 2, true, 0, 1000000)                       \
  X(int, rewarded_count, Rewarded_count, 0, true, 0, 2147483647)                                        \
  X(float, game_life_time, Game_life_time, 0.0f, false, 0, 1e12)                                        \
  X(int, gdpr_accepted, Gdpr_accepted, 0, false, 0, 1)                                                  \
  X(int, gdpr_declined, Gdpr_declined, 0, false, 0, 1)                                                  \
  X(std::string, launch_date, Launch_date, "", false, 0, 0)                                             \
  X(std::string, rate_date, Rate_date, "", false, 0, 0)                                                 \
  X(int, session_count, Session_count, 0, false, 0, 2147483647)                                         \
  X(int, isOneTimeDataSet, IsOneTimeDataSet, 0, false, 0, 1)                                            \
  X(int, bonus_permanent_double, Bonus_permanent_double, 1, false, 0, 1000000)                          \
  X(int, bonus_timed_loop, Bonus_timed_loop, 15, false, 0, 1000000)                                     \
  X(int, bonus_timed_frequency, Bonus_timed_frequency, 45, true, 0, 1000000)                            \
  X(int, bonus_timed_delay, Bonus_timed_delay, 120, true, 0, 1000000)                                   \
  X(int, bonus_golden, Bonus_golden, 1, false, 0, 1000000)                                              \
  X(int, bonus_super, Bonus_super, 1, false, 0, 1000000)                                                \
  X(int, bonus_speed, Bonus_speed, 1, false, 0, 1000000)                                                \
  X(int, vip_bonus, Vip_bonus, 1, false, 0, 1000000)                                                    \
  X(float, bonus_vip_average_upg_factor, Bonus_vip_average_upg_factor, 8.0f, false, 0, 1000000)         \
  X(int, vip_time_frequency, Vip_time_frequency, 60, false, 0, 1000000)                                 \
  X(int, vip_time_stay, Vip_time_stay, 10, false, 0, 1000000)                                           \
  X(int, is_offline_earning_active, Is_offline_earning_active, 1, false, 0, 1)                          \
  X(float, offline_max_limit_hours, Offline_max_limit_hours, 1.0f, false, 0, 8760)                      \
  X(float, offline_per_min_factor, Offline_per_min_factor, 5.0f, false, 0, 1000000)                     \
  X(int, is_sound_add, Is_sound_add, 1, false, 0, 1)                                                    \
  X(int, level_up_bonus_multiplier, Level_up_bonus_multiplier, 25, false, 0, 1000000)                   \
  X(int, levelup_x_multiplier, Levelup_x_multiplier, 10, false, 0, 1000000)                             \
  X(int, upgrade_time_seconds_profit, UpgradeTimeSecondsProfit, 30, true, 1, 1000000)                   \
  X(int, upgrade_time_seconds_hiring, UpgradeTimeSecondsHiring, 120, true, 1, 1000000)                  \
  X(int, upgrade_time_seconds_speed, UpgradeTimeSecondsSpeed, 30, true, 1, 1000000)                     \
  X(std::string, upgrade_time_hire_string, Upgrade_time_hire_string, "150", false, 1, 1000000)          \
  X(std::string, upgrade_time_speed_string, Upgrade_time_speed_string, "30,30,40,40,50,50,60,70,80,90", false, 1, 1000000)\
  X(std::string, upgrade_time_profit_string, Upgrade_time_profit_string, "60", false, 1, 1000000)       \
  X(int, super_sticks_amount, Super_sticks_amount, 65, false, 0, 1000000)                               \
  X(std::string, levels_order_string, Levels_order_string,                                              \
    "33,26,28,27,32,9,30,29,21,31,18,4,20,12,24,19,22,17,2,23,25,5,11,10,16,8,13,3,7,14,6,15,1", false, 1, 999) \
  X(int, is_upgrade_button_rv, Is_upgrade_button_rv, 1, false, 0, 1)                                    \
  X(int, level_end_state, Level_end_state, 1, false, 0, 1000000)                                        \
  X(int, vip_improved, Vip_improved, 1, false, 0, 1000000)                                              \
  X(int, is_camera_rotate, Is_camera_rotate, 1, false, 0, 1)                                            \
  X(int, gems_on_level_complete, Gems_on_level_complete, 10, false, 0, 1000000)                         \
  X(int, is_interstitial_level_end, Is_interstitial_level_end, 1, false, 0, 1)                          \
  X(int, level_order_index, Level_order_index, 1, false, 0, 2147483647)                                 \
  X(int, new_golden_effect, New_golden_effect, 0, false, 0, 1)                                          \
  X(int, new_ui_effects, New_ui_effects, 0, false, 0, 1)                                                \
  X(int, is_notifications, Is_notifications, 0, false, 0, 1)                                            \
  X(int, tutorial, Tutorial, 0, false, 0, 1000000)

// The tunable settings: plain fields named by their store keys, loaded with their defaults on
// first access, overwritten in memory by the A/B file and remote configuration, and written
// back in one go at every gameplay start. Main thread only.
class Preferences {
  template <class T>
  using Get = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;

  template <class T>
  static void Assign(T& field, T value, bool zeroKeepsOld) {
    if (zeroKeepsOld && value == T{}) return;
    field = std::move(value);
  }

 public:
  // The first access loads every setting from the app's store.
  static Preferences& Instance();
  // Null until the first access; looking does not load.
  static Preferences* LoadedInstance() { return _instance.get(); }

  // Every field at its default; nothing is read.
  Preferences() = default;

  // Reads every setting from the store, a missing key giving its default.
  void Load();
  void Load(const SettingsStore& store);
  // Writes every setting under its key, then flushes the store.
  void Save() const;
  void Save(SettingsStore& store) const;
  // Writes every setting without flushing: a progress save flushes them with the rest.
  void Write(SettingsStore& store) const;

  void Describe(nlohmann::json& out) const;

  // The entries of levels_order_string, empty ones too: one more than its commas.
  int LevelOrderCount() const;

  // The field of the setting named `key` if it has that type, else null: for code that takes
  // settings by name from outside (remote values, the A/B file).
  int* IntField(std::string_view key);
  float* FloatField(std::string_view key);
  std::string* TextField(std::string_view key);
  // Whether a value from outside is one the setting can hold (the range column).
  static bool Accepts(std::string_view key, int value);
  static bool Accepts(std::string_view key, float value);
  static bool Accepts(std::string_view key, const std::string& value);

  // Set when the rating prompt was shown because of rating_time_delay; lives for the run only.
  static inline bool flagRatingTimeDelay = false;

#define KINDLING_PREFERENCE_FIELD(type, key, Property, fallback, zeroKeepsOld, lo, hi) type key = fallback;
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_FIELD)
#undef KINDLING_PREFERENCE_FIELD

  // Properties: the getter returns the field; the setter writes it, except that a setter marked
  // in the table ignores 0 (a remote zero must not switch a timing off).
#define KINDLING_PREFERENCE_PROPERTY(type, key, Property, fallback, zeroKeepsOld, lo, hi) \
  Get<type> Property() const { return key; }                                     \
  void Set##Property(type value) { Assign(key, std::move(value), zeroKeepsOld); }
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_PROPERTY)
#undef KINDLING_PREFERENCE_PROPERTY

 private:
  static inline std::unique_ptr<Preferences> _instance;
};

}  // namespace kindling
