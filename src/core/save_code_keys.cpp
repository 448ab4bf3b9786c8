#include "core/save_code_keys.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/money.hpp"
#include "core/preferences.hpp"
#include "core/stored_range.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// A double holds the largest int exactly, so comparing with this bound loses nothing.
constexpr double kIntMax = std::numeric_limits<int>::max();
// Seconds: far beyond any booster, and still exact in a float's range.
constexpr double kLongestSeconds = 1e9;
// A speed or price divisor the upgrades make is a few dozen at most.
constexpr double kLargestFactor = 1e6;
// Longer texts than any the game writes are no progress of ours.
constexpr std::size_t kLongestText = 256;

using enum ProgressValue;

constexpr std::array kProgress = {
    ProgressKey{"TotalMoney", false, Amount},
    ProgressKey{"EmployeeEarningUpgradeAmount", false, Amount},
    ProgressKey{"EmployeeSpeedUpgradeAmount", false, Amount},
    ProgressKey{"EmployeeCountUpgradeAmount", false, Amount},
    ProgressKey{"EmployeeCurrentEarningAmount", false, Amount},
    ProgressKey{"TotalDiamonds_", false, Int, 0, kIntMax},
    ProgressKey{"IsBoosterAvailable", false, Int, 0, 1},
    ProgressKey{"IsEarningBoostEnable", false, Int, 0, 1},
    ProgressKey{"IsWellBoostEnable", false, Int, 0, 1},
    ProgressKey{"IsCongratsCollected", false, Int, 0, 1},
    ProgressKey{"IsFirstTimeStart", false, Int, 0, 1},
    ProgressKey{"EmployeeCurrentSpeed", false, Float, 0, kLargestFactor},
    ProgressKey{"CurrentProgressLevel", false, Int, 0, kIntMax},
    ProgressKey{"CurrentStickIndex", false, Int, 0, kIntMax},
    ProgressKey{"TotalEmployeeUnlocked", false, Int, 1, kIntMax},
    ProgressKey{"PrestigeIndex", false, Int, 1, 1000},
    ProgressKey{"CurrentLevel", false, Int, 0, kIntMax},
    ProgressKey{"CurrentPrestigeBonusPercent", false, Int, 0, kIntMax},
    ProgressKey{"Booster_permanent_state", false, Int, 0, kIntMax},
    ProgressKey{"MultiplyFactorSpeedIndex", false, Int, 0, kIntMax},
    ProgressKey{"MultiplyFactorCountIndex", false, Int, 0, kIntMax},
    ProgressKey{"MultiplyFactorEarningIndex", false, Int, 0, kIntMax},
    ProgressKey{"TimeToUpgradetimeToUpdateCountFactor", false, Float, 0, kLargestFactor},
    ProgressKey{"TimeToUpgradetimeToUpdateEarningFactor", false, Float, 0, kLargestFactor},
    ProgressKey{"TimeToUpgradetimeToUpdateSpeedFactor", false, Float, 0, kLargestFactor},
    // The permanent earning bonus's countdown.
    ProgressKey{"_boosterRewardTime", false, Instant},
    ProgressKey{"_boosterRewardTimeSavedAt", false, Instant},
    ProgressKey{"_maxEarningBoosterTime", false, Float, 0, kLongestSeconds},
    // The shop's running boosters: how many, their factors and counts, one countdown each.
    ProgressKey{"TotalActivatedBooster", false, Int, 0, 1000},
    ProgressKey{"ActivatedBoosterSpeed", false, IntList, 0, 1000},
    ProgressKey{"ActivatedBoosterCount", false, IntList, 0, 1000},
    ProgressKey{"TimedRewardsTime", true, Instant},
    ProgressKey{"MaxBoosterTimePref", true, Float, 0, kLongestSeconds},
    // Time away and the level bar.
    ProgressKey{"OfflineGetRewardString", false, Instant},
    ProgressKey{"OfflineBonusPlayerPref", false, Int, 0, 1},
    ProgressKey{"LevelFillBarProgress", false, Float, 0, 1},
    ProgressKey{"levelUpTutorial", false, Int, 0, 1},
    ProgressKey{"HireWorkerTutorial", false, Int, 0, 1},
    ProgressKey{"FirstTimeClickOnTruck", false, Int, 0, 1},
    // What the player was told once (a ground tap, each offer's line), one key a thing.
    ProgressKey{"Explained", true, Int, 0, 1},
    // The player's statistics.
    ProgressKey{"StatisticsSticksLaid", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPicturesSticks", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPicturesRockets", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPicturesNails", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPicturesCandles", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPicturesJigsaws", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsMoneyEarned", false, Amount},
    ProgressKey{"StatisticsBestStickEarning", false, Amount},
    ProgressKey{"StatisticsUpgradesBought", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPlaySeconds", false, Int, 0, kIntMax},
    ProgressKey{"StatisticsPlaySecondsFraction", false, Float, 0, 1},
    ProgressKey{"StatisticsFirstStart", false, Instant},
    // The ledger of credits and debits since the money it began from.
    ProgressKey{"LedgerStartMoney", false, Amount},
    ProgressKey{"LedgerCredits", false, Amount},
    ProgressKey{"LedgerDebits", false, Amount},
    ProgressKey{"LedgerStartGems", false, Int, 0, kIntMax},
    ProgressKey{"LedgerGemCredits", false, Int, 0, kIntMax},
    ProgressKey{"LedgerGemDebits", false, Int, 0, kIntMax},
};

// This device's own: the sound and vibration switches, how amounts are written, its A/B test
// cohort, and the zero amount written at every start. The tunable settings are local too (their
// own table). So are what the installation has reported (analytics, attribution), its
// reminders, the answers to the rating prompt, whether its progress was the player's own choice,
// the damage found at start that the player has not answered yet, and what its clock has been
// (core/forward_clock.hpp), and its cloud save: the switch, the account, this device's secret and
// where it stands with the cloud (services/cloud_sync.hpp), its player's wish for less motion, the
// language it shows and the anonymous id its analytics events carry.
// Open offers stay with the device's own progress: a code or backup never pays an offer twice.
constexpr std::array<std::string_view, 30> kLocal = {
    "Sounds",       "Vibration",       "FirstSettings",       "NumberNotation",     "AbTestIsSet",        "hasAbTest",
    "panel_size",   "DefaultMoney__",  "app_install",         "TutorialStarted",    "attribution_install", "dayPassed",
    "RemindersOn",  "NotShowAgain",    "IsGameAlreadyLiked",  "IsGameAlreadyRated", "ProgressChosen",     "OpenOffers",
    "NewestSavedInstant", "ClockSetAsideInstants", "ProgressDamage", "CloudSaveOn", "CloudAccount", "CloudSecret",
    "CloudBaseVersion",   "CloudSyncedProgress",   "CloudLastSync",   "ReducedMotion",  "AnalyticsInstallId", "Language"};
// The analytics' once-only scene-join flags, one per placement.
constexpr std::string_view kLocalFamily = "log_scene_join_getEvent";

// What may follow a family's name: 1 to 48 ASCII letters, digits or '-'. The ranges are spelled
// out so that the locale has no say.
bool IsSuffix(std::string_view rest) {
  return !rest.empty() && rest.size() <= 48 && std::all_of(rest.begin(), rest.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// A family's bare name is not a key of it: "TimedRewardsTime3" matches, while "TimedRewardsTime"
// and "TimedRewardsTime_3" do not.
bool Matches(const ProgressKey& entry, std::string_view key) {
  if (!entry.family) return key == entry.name;
  return key.starts_with(entry.name) && IsSuffix(key.substr(entry.name.size()));
}

// Writes a bound for a message. The cast is good for the bounds in the table, which all lie far
// inside a long long.
std::string Number(double v) {
  if (v == kIntMax) return "2147483647";
  const long long whole = static_cast<long long>(v);
  // A whole number comes back unchanged from the cast and is written without decimals: 1000 gives
  // "1000", where std::to_string of the double would give "1000.000000".
  return static_cast<double>(whole) == v ? std::to_string(whole) : std::to_string(v);
}

std::string Range(const ProgressKey& key) { return Number(key.least) + " to " + Number(key.most); }

// Both ends count as inside. NaN fails because its comparisons are false.
bool InRange(const ProgressKey& key, double v) { return v >= key.least && v <= key.most; }

// Reads one number per turn and cuts it off with its comma. With bounds 0 to 1000, "3,12" checks
// 3, goes on with "12", finds no further comma and is good. An empty text is a list without
// entries and is good too.
std::optional<std::string> CheckList(const ProgressKey& key, std::string_view text) {
  const std::string problem = "is not a list of whole numbers from " + Range(key);
  if (text.empty()) return std::nullopt;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma, `comma` is npos and substr takes all that is left, which is the last entry.
    const std::string_view entry = text.substr(0, comma);
    int v = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), v);
    // The number must fill its entry, so "3x" and " 3" are refused. So is "3,", whose last entry
    // is empty, and a number too large for an int.
    if (error != std::errc() || end != entry.data() + entry.size() || !InRange(key, v)) return problem;
    if (comma == std::string_view::npos) return std::nullopt;
    text.remove_prefix(comma + 1);
  }
}

// Tests the parts of the amount first and works out the full amount only when they are good.
std::optional<std::string> CheckAmount(std::string_view text) {
  const std::optional<Money> amount = Money::FromJson(text);
  if (!amount || !std::isfinite(amount->value) || amount->value < 0 || static_cast<int>(amount->moneyPrefix) < 0) {
    return "is not an amount that is finite and not negative";
  }
  const double full = amount->Purge();
  // Finite parts do not prove a finite product, so the result is tested again. An amount equal to
  // the largest one passes.
  if (!std::isfinite(full) || full > LargestAmount().Purge()) return "is larger than any amount the game can hold";
  return std::nullopt;
}

}  // namespace

// The span looks straight into the static table, so it stays valid for the whole run.
std::span<const ProgressKey> ProgressKeys() { return kProgress; }

// Returns a pointer into the static table, so callers may keep it and must not free it; null means
// the key is not progress. No exact name in the table begins with a family's name, so the order of
// the entries does not decide the match.
const ProgressKey* FindProgressKey(std::string_view key) {
  for (const ProgressKey& entry : kProgress) {
    if (Matches(entry, key)) return &entry;
  }
  return nullptr;
}

// False does not mean that a key is progress: a key in neither list gets false here and null from
// FindProgressKey.
bool IsLocalKey(std::string_view key) {
// Keeps just the name of each tunable setting, as a string. A setting added to
// KINDLING_PREFERENCES therefore becomes local without a change here.
#define KINDLING_LOCAL_PREFERENCE(type, name, ...) #name,
  static constexpr std::string_view kPreferences[] = {KINDLING_PREFERENCES(KINDLING_LOCAL_PREFERENCE)};
#undef KINDLING_LOCAL_PREFERENCE
  return std::find(kLocal.begin(), kLocal.end(), key) != kLocal.end() ||
         (key.starts_with(kLocalFamily) && IsSuffix(key.substr(kLocalFamily.size()))) ||
         std::find(std::begin(kPreferences), std::end(kPreferences), key) != std::end(kPreferences);
}

// The answer is the end of a sentence that callers put the key in front of, so a new message
// should start with a verb and have no full stop.
std::optional<std::string> CheckProgressValue(const ProgressKey& key, const StoredValue& value) {
  switch (key.kind) {
    case Int: {
      // The held type must match; nothing is converted, so a float 1.0 under an Int key is
      // refused.
      const int* v = std::get_if<int>(&value);
      if (!v || !InRange(key, *v)) return "is not a whole number from " + Range(key);
      return std::nullopt;
    }
    case Float: {
      const float* v = std::get_if<float>(&value);
      if (!v || !std::isfinite(*v) || !InRange(key, *v)) return "is not a number from " + Range(key);
      return std::nullopt;
    }
    default:
      break;
  }
  // Amount, IntList and Instant share the tests for type and length. The length is counted in
  // bytes, and exactly 256 still passes.
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return "is not a text";
  if (text->size() > kLongestText) return "is longer than any the game writes";
  if (key.kind == Amount) return CheckAmount(*text);
  if (key.kind == IntList) return CheckList(key, *text);
  // Reached by any kind not handled above, which today is Instant alone. A new text kind needs its
  // own line before this one, or it is read as a date.
  if (!text->empty() && !ParseRoundTrip(*text)) return "is not a date and time";
  return std::nullopt;
}

}  // namespace kindling
