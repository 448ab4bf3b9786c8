/*
 * Fetches remote values once and writes those that convert and are accepted into the tunables in
 * Preferences. The local values go to the service as defaults, then a fetch starts whose callback
 * leaves its outcome in a shared inbox; OnFrame picks it up on the main thread and FetchComplete
 * acts on it. Success and failure both end in GetAllTimeData, which skips values that were not
 * fetched, so a failed fetch can leave the local ones standing. That method also raises
 * LoadScene::AbLoaded.
 */
#include "services/remote_config_ab_testing.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/log/log.hpp"
#include "platform/net/http_remote_config.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

// How a remote text becomes a tunable. WholeNonZero reads a whole number but leaves the field as
// it was on 0; WholeAsFloat wants whole text for a float field, so "3" fits and "3.5" does not.
enum class Conversion { WholeNonZero, Whole, WholeAsFloat, Decimal, Text };

// The conversion has to match the type of the field Preferences keeps under the key: Apply
// dereferences IntField, FloatField or TextField without a null check.
struct RemoteKey {
  const char* key;
  Conversion conversion;
};

// The 45 remote keys in the order they are applied (the same list gives the defaults).
constexpr RemoteKey kRemoteKeys[] = {
    {"rating_display_1", Conversion::WholeNonZero}, {"rating_display_2", Conversion::WholeNonZero},
    {"rating_display_3", Conversion::WholeNonZero}, {"rating_time_delay", Conversion::WholeNonZero},
    {"rating_frequency", Conversion::WholeNonZero}, {"inter_pause_after_RV", Conversion::WholeNonZero},
    {"interstitial_frequency", Conversion::WholeNonZero}, {"interstitial_first_delay", Conversion::WholeNonZero},
    {"interstital_levelup", Conversion::Whole}, {"interstitial_first_level", Conversion::WholeNonZero},
    {"bonus_permanent_double", Conversion::Whole}, {"bonus_timed_loop", Conversion::Whole},
    {"bonus_timed_frequency", Conversion::WholeNonZero}, {"bonus_timed_delay", Conversion::WholeNonZero},
    {"bonus_golden", Conversion::Whole}, {"bonus_super", Conversion::Whole}, {"bonus_speed", Conversion::Whole},
    {"vip_bonus", Conversion::Whole}, {"bonus_vip_average_upg_factor", Conversion::WholeAsFloat},
    {"vip_time_frequency", Conversion::Whole}, {"vip_time_stay", Conversion::Whole},
    {"is_offline_earning_active", Conversion::Whole}, {"offline_max_limit_hours", Conversion::Decimal},
    {"offline_per_min_factor", Conversion::Decimal}, {"is_sound_add", Conversion::Whole},
    {"level_up_bonus_multiplier", Conversion::Whole}, {"levelup_x_multiplier", Conversion::Whole},
    {"upgrade_time_seconds_profit", Conversion::WholeNonZero}, {"upgrade_time_seconds_hiring", Conversion::WholeNonZero},
    {"upgrade_time_seconds_speed", Conversion::WholeNonZero}, {"super_sticks_amount", Conversion::Whole},
    {"levels_order_string", Conversion::Text}, {"is_upgrade_button_rv", Conversion::Whole},
    {"level_end_state", Conversion::Whole}, {"vip_improved", Conversion::Whole},
    {"upgrade_time_hire_string", Conversion::Text}, {"upgrade_time_speed_string", Conversion::Text},
    {"upgrade_time_profit_string", Conversion::Text}, {"is_camera_rotate", Conversion::Whole},
    {"gems_on_level_complete", Conversion::Whole}, {"is_interstitial_level_end", Conversion::Whole},
    {"level_order_index", Conversion::Whole}, {"new_golden_effect", Conversion::Whole},
    {"new_ui_effects", Conversion::Whole}, {"is_notifications", Conversion::Whole},
};
// Adding or removing a key means changing this count as well.
static_assert(std::size(kRemoteKeys) == 45);

// The whole text must be the number: "-5" passes, while "5.0", "+5", " 5" and "" fail, as does a
// value too large for int. On failure `out` is not to be used.
bool ParseWhole(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && !text.empty();
}

// A decimal number written as JSON writes one ("3.5", "-1e3"): the same in every locale.
bool ParseDecimal(const std::string& text, float& out) {
  // Keeps out other JSON such as true or [1], and blanks the parser would skip. The parser then
  // applies JSON's own number rules, so "+1" and ".5" pass this line but fail below.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  // The false turns exceptions off: bad text comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json number = nlohmann::json::parse(std::string_view(text), nullptr, false);
  if (number.is_discarded() || !number.is_number()) return false;
  const double value = number.get<double>();
  // The range is checked while the value is still a double, because converting one beyond float's
  // range is undefined. "1e39" is a fine double but stops here.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

// Writes one remote text into its tunable; false when it does not convert or is out of range.
bool Apply(Preferences& p, const RemoteKey& entry, const std::string& text) {
  switch (entry.conversion) {
    case Conversion::WholeNonZero:
    case Conversion::Whole: {
      int value = 0;
      // Nothing is written until the text has parsed and Preferences accepts the value, so a
      // refused one leaves the tunable as it was. An accepted 0 for a WholeNonZero key still
      // returns true and counts as applied, though the field keeps its value.
      if (!ParseWhole(text, value) || !Preferences::Accepts(entry.key, value)) return false;
      // The setter rule: a remote 0 must not switch a timing off.
      if (entry.conversion == Conversion::Whole || value != 0) *p.IntField(entry.key) = value;
      return true;
    }
    case Conversion::WholeAsFloat: {
      int value = 0;
      if (!ParseWhole(text, value) || !Preferences::Accepts(entry.key, static_cast<float>(value))) return false;
      *p.FloatField(entry.key) = static_cast<float>(value);
      return true;
    }
    case Conversion::Decimal: {
      float value = 0;
      if (!ParseDecimal(text, value) || !Preferences::Accepts(entry.key, value)) return false;
      *p.FloatField(entry.key) = value;
      return true;
    }
    case Conversion::Text:
      if (!Preferences::Accepts(entry.key, text)) return false;
      *p.TextField(entry.key) = text;
      return true;
  }
  return false;
}

}  // namespace

void RemoteConfigAbTesting::OnCreated() {
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  // An own HTTP service is made only when none is installed and the addresses are not offline;
  // otherwise _ownService stays null.
  if (!RemoteConfigService::Current) {
    const ServiceAddresses addresses = ServiceAddresses::Current();
    if (!addresses.Offline()) _ownService = std::make_unique<HttpRemoteConfig>(addresses.Url(addresses.remotePath), addresses.Limits());
  }
}

void RemoteConfigAbTesting::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

RemoteConfigService* RemoteConfigAbTesting::Service() const {
  // Looked up anew on each call, so an installed service goes before the own one even if it came
  // later. Null means there is neither.
  return RemoteConfigService::Current ? RemoteConfigService::Current : _ownService.get();
}

void RemoteConfigAbTesting::OnFirstFrame() {
  // The instance check keeps a surplus copy, already marked for destruction in OnCreated, from
  // starting a fetch of its own.
  if (instance == this && Service()) {
    InitializeRemoteConfig();
  } else {
    SleepFrames();  // offline: nothing will arrive
  }
}

void RemoteConfigAbTesting::InitializeRemoteConfig() {
  // Later calls do nothing, so the defaults are taken and the fetch is started once per manager.
  if (_initialized || !Service()) return;
  _initialized = true;
  Log::Info("RemoteConfig initializing");
  AddDefaultValues();
  Log::Info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void RemoteConfigAbTesting::AddDefaultValues() {
  Preferences& p = Preferences::Instance();
  std::map<std::string, RemoteConfigService::Default> defaults;
  for (const RemoteKey& entry : kRemoteKeys) {
    // The field's type picks the kind of default. A key for which all three lookups give null gets
    // none.
    if (const int* i = p.IntField(entry.key)) defaults[entry.key] = *i;
    if (const float* f = p.FloatField(entry.key)) defaults[entry.key] = *f;
    if (const std::string* s = p.TextField(entry.key)) defaults[entry.key] = *s;
  }
  Service()->SetDefaults(std::move(defaults));
  Log::Info("DefaultDataSet");
}

void RemoteConfigAbTesting::FetchDataAsync() {
  Log::Info("Fetching data...");
  // The continuation may run on the service's thread: it only leaves the outcome in the inbox,
  // which this manager empties on the main thread.
  std::shared_ptr<Inbox> inbox = _inbox;
  // Captures the inbox and not `this`: an answer that comes after the manager has gone still
  // writes into live memory. The release store pairs with the acquiring exchange in OnFrame.
  Service()->FetchAsync([inbox](RemoteConfigService::TaskState task) {
    inbox->task.store(static_cast<int>(task), std::memory_order_release);
  });
}

void RemoteConfigAbTesting::OnFrame() {
  // Reads and empties the inbox in one atomic step, so an outcome is handled once. -1 stands for
  // "nothing yet", which requires TaskState values to be zero or more.
  const int task = _inbox->task.exchange(-1, std::memory_order_acq_rel);
  if (task >= 0) FetchComplete(static_cast<RemoteConfigService::TaskState>(task));
}

void RemoteConfigAbTesting::FetchComplete(RemoteConfigService::TaskState task) {
  using TaskState = RemoteConfigService::TaskState;
  using FetchStatus = RemoteConfigService::FetchStatus;
  RemoteConfigService* service = Service();
  // The task's end and the service's fetch status are judged separately. A faulted task with
  // status Failure asks for the fail-over values twice, and the flag in ApplyFailOverValues makes
  // the second call do nothing.
  if (task == TaskState::Canceled) {
    Log::Info("Fetch canceled.");
    ApplyFailOverValues();
  } else if (task == TaskState::Faulted) {
    Log::Info("Fetch encountered an error.");
    ApplyFailOverValues();
  } else {
    Log::Info("Fetch completed successfully!");
  }
  switch (service->LastFetchStatus()) {
    case FetchStatus::Success:
      // Activation comes before SetAbTestData, which reads the values through Get.
      service->Activate();
      SetAbTestData();
      _lastFetchTime = service->LastFetchTime();
      Log::Info("Remote data loaded and ready (last fetch time " + _lastFetchTime + ").");
      break;
    case FetchStatus::Failure:
      ApplyFailOverValues();
      if (service->LastFailureReason() == RemoteConfigService::FailureReason::Throttled) {
        Log::Info("Fetch throttled until " + service->ThrottledEndTime());
      } else {
        Log::Info("Fetch failed for unknown reason");
      }
      break;
    case FetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
    case FetchStatus::None:
      break;
  }
  // The manager starts a single fetch, so once its outcome is handled no later frame has anything
  // to pick up.
  SleepFrames();
}

void RemoteConfigAbTesting::SetAbTestData() {
  Log::Info("Showing RemoteData");
  GetAllTimeData();
  if (Preferences::Instance().isOneTimeDataSet == 0) {
    GetDataOneTime();
    Log::Info("GetDataOneTime");
  }
}

void RemoteConfigAbTesting::ApplyFailOverValues() {
  if (_isFailOverValuesSet) return;
  // Reads through the service here too: whatever it marks as fetched is applied, and the rest
  // keeps its local value.
  GetAllTimeData();
  if (Preferences::Instance().isOneTimeDataSet == 0) {
    GetDataOneTime();
    Log::Info("GetDataOneTime_FailOverValues  ");
  }
  Log::Info("Fail over values applied");
  _isFailOverValuesSet = true;
}

void RemoteConfigAbTesting::GetDataOneTime() {
  Log::Info(_isUserIsUpdated ? "I_am_updated_user GetDataOneTime" : "I_am_new_user GetDataOneTime");
}

void RemoteConfigAbTesting::GetAllTimeData() {
  Preferences& p = Preferences::Instance();
  RemoteConfigService* service = Service();
  for (const RemoteKey& entry : kRemoteKeys) {
    const RemoteConfigService::Value value = service->Get(entry.key);
    // A default is the local value already in place; writing it back changes nothing but
    // could undo what the A/B file set since the defaults were taken.
    if (!value.fetched) continue;
    // Both counters add up over repeated runs, as when a faulted task is followed by status
    // Success. One bad value does not stop the keys after it.
    if (Apply(p, entry, value.text)) {
      ++_applied;
    } else {
      ++_skipped;
      Log::Warning(std::string("Remote value ") + entry.key + " = \"" + value.text + "\" does not convert, kept " +
                   (p.IntField(entry.key)     ? std::to_string(*p.IntField(entry.key))
                    : p.FloatField(entry.key) ? std::to_string(*p.FloatField(entry.key))
                                              : *p.TextField(entry.key)));
    }
  }
  // Comes after the loop, so in a debug build this setting wins over the remote one.
  if (isDebugBuild) {
    p.is_interstitial_level_end = 1;
    Log::Info("GetAllTimeData");
    Log::Info("Upgrade_time_hire_string  " + p.upgrade_time_hire_string);
    Log::Info("Upgrade_time_speed_string  " + p.upgrade_time_speed_string);
    Log::Info("Upgrade_time_profit_string  " + p.upgrade_time_profit_string);
    Log::Info("Super_sticks_amount    " + service->Get("super_sticks_amount").text);
  }
  // Set last and with release order, so a thread that reads the flag with acquire and sees true
  // also sees the tunables written above.
  LoadScene::AbLoaded.store(true, std::memory_order_release);
}

void RemoteConfigAbTesting::Describe(nlohmann::json& out) const {
  out["isDebugBuild"] = isDebugBuild;
  out["_isFailOverValuesSet"] = _isFailOverValuesSet;
  // Tells that a service exists, not that a fetch succeeded.
  out["online"] = Service() != nullptr;
  out["applied"] = _applied;
  out["skipped"] = _skipped;
  out["lastFetchTime"] = _lastFetchTime;
}

}  // namespace kindling
