#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/http_client.hpp"
#include "platform/net/remote_config_service.hpp"

namespace kindling {

// Remote values from our own server: GET of one address answering a flat JSON object of key
// to value text ({"vip_time_stay": "4"}); a number is taken as its text, anything else is
// logged and left out. Natively the fetch runs on a thread of its own and finishes there; in
// the browser it goes through HttpClient::Current and finishes on the main thread.
class HttpRemoteConfig final : public RemoteConfigService {
 public:
  HttpRemoteConfig(std::string url, HttpLimits limits);
  // Waits for a fetch still running natively (bounded by the limits' timeout).
  ~HttpRemoteConfig() override;

  void SetDefaults(std::map<std::string, Default> defaults) override;
  // One fetch at a time: a second call while one runs finishes at once as canceled.
  void FetchAsync(FetchDone done) override;
  bool Activate() override;
  Value Get(const std::string& key) const override;
  FetchStatus LastFetchStatus() const override;
  FailureReason LastFailureReason() const override;
  std::string ThrottledEndTime() const override { return {}; }
  std::string LastFetchTime() const override;

  // What the server's text holds, or an error; public for the tests of the format.
  static bool ParseValues(const std::string& body, std::map<std::string, std::string>& out, std::string& error);

 private:
  void Finish(const HttpResponse& response, const FetchDone& done);
  void StartFetch(FetchDone done);

  const std::string _url;
  const HttpLimits _limits;
  mutable std::mutex _mutex;
  std::map<std::string, Default> _defaults;
  std::map<std::string, std::string> _fetched;
  std::map<std::string, std::string> _active;
  bool _hasNew = false;
  FetchStatus _status = FetchStatus::None;
  FailureReason _failure = FailureReason::None;
  std::string _lastFetchTime;
  bool _running = false;
  std::atomic<bool> _stopping{false};
  std::thread _thread;  // natively, the running fetch
  std::shared_ptr<int> _alive = std::make_shared<int>();  // in the browser, for answers after destruction
};

}  // namespace kindling
