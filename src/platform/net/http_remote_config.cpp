/*
 * Keeps the game's defaults, the values last fetched and the active values under one mutex.
 * FetchAsync claims the single fetch slot and calls StartFetch; the answer comes back to Finish,
 * which parses and stores it. Get sees fetched values only after Activate has copied them over.
 * Natively Finish runs on the fetch's thread, so the shared state is locked, while `done` is
 * called outside the lock and may call back in.
 */
#include "platform/net/http_remote_config.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

constexpr std::size_t kMaxValuesBytes = 256 * 1024;

std::string DefaultText(const RemoteConfigService::Default& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  // The int 4 becomes "4" but the float 4 becomes "4.0".
  if (const float* f = std::get_if<float>(&value)) return nlohmann::json(static_cast<double>(*f)).dump();
  return std::get<std::string>(value);
}

}  // namespace

// The cap only lowers the caller's limit: the default 1048576 bytes become 262144, while 1000
// stays 1000.
HttpRemoteConfig::HttpRemoteConfig(std::string url, HttpLimits limits)
    : _url(std::move(url)), _limits{limits.timeoutMs, std::min(limits.maxBodyBytes, kMaxValuesBytes)} {}

HttpRemoteConfig::~HttpRemoteConfig() {
  // Set before the join, since the native fetch was handed this flag. The thread uses this object
  // and has to end first.
  _stopping = true;
  if (_thread.joinable()) _thread.join();
}

bool HttpRemoteConfig::ParseValues(const std::string& body, std::map<std::string, std::string>& out, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(std::string_view(body), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the remote values are not a JSON object";
    return false;
  }
  // Cleared only once the text has proved to be an object, so a failed parse leaves `out` as it
  // was.
  out.clear();
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      out[key] = value.get<std::string>();
    } else if (value.is_number()) {
      out[key] = value.dump();
    } else {
      Log::Warning("Remote value for " + key + " is neither text nor a number, left out");
    }
  }
  return true;
}

void HttpRemoteConfig::SetDefaults(std::map<std::string, Default> defaults) {
  std::lock_guard lock(_mutex);
  _defaults = std::move(defaults);
}

void HttpRemoteConfig::FetchAsync(FetchDone done) {
  bool busy = false;
  {
    std::lock_guard lock(_mutex);
    busy = _running;
    if (!busy) {
      _running = true;
      _status = FetchStatus::Pending;
    }
  }
  if (!busy) {
    // Called without the lock: in the browser with no client, StartFetch runs Finish at once,
    // which locks the same mutex.
    StartFetch(std::move(done));
  } else if (done) {
    done(TaskState::Canceled);
  }
}

void HttpRemoteConfig::Finish(const HttpResponse& response, const FetchDone& done) {
  std::map<std::string, std::string> values;
  std::string error;
  bool ok = false;
  if (response.status == 200) {
    ok = ParseValues(response.body, values, error);
  } else {
    error = response.status == 0 ? response.error : "the server answered " + std::to_string(response.status);
  }
  if (!ok) Log::Warning("Remote values from " + _url + " not fetched: " + error);
  {
    std::lock_guard lock(_mutex);
    // Cleared before `done` runs, so that `done` can ask for the next fetch.
    _running = false;
    if (ok) {
      _fetched = std::move(values);
      _hasNew = true;
      _status = FetchStatus::Success;
      _failure = FailureReason::None;
      _lastFetchTime = FormatRoundTrip(SystemWallClock().UtcNow());
    } else {
      // Values fetched earlier and not yet activated stay available to Activate.
      _status = FetchStatus::Failure;
      _failure = FailureReason::Error;
    }
  }
  if (done) done(ok ? TaskState::Completed : TaskState::Faulted);
}

bool HttpRemoteConfig::Activate() {
  std::lock_guard lock(_mutex);
  if (!_hasNew) return false;
  // Replaces the whole set: a key the newest answer lacks falls back to its default.
  _active = _fetched;
  _hasNew = false;
  return true;
}

RemoteConfigService::Value HttpRemoteConfig::Get(const std::string& key) const {
  std::lock_guard lock(_mutex);
  if (auto found = _active.find(key); found != _active.end()) return {found->second, true};
  if (auto found = _defaults.find(key); found != _defaults.end()) return {DefaultText(found->second), false};
  return {};
}

RemoteConfigService::FetchStatus HttpRemoteConfig::LastFetchStatus() const {
  std::lock_guard lock(_mutex);
  return _status;
}

RemoteConfigService::FailureReason HttpRemoteConfig::LastFailureReason() const {
  std::lock_guard lock(_mutex);
  return _failure;
}

std::string HttpRemoteConfig::LastFetchTime() const {
  std::lock_guard lock(_mutex);
  return _lastFetchTime;
}

}  // namespace kindling
