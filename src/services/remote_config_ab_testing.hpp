#pragma once
#include <atomic>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/remote_config_service.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// Remote configuration: on every start registers the current values of the 45 remote tunables
// as defaults, fetches this player's values and writes them into the tunables, then raises the
// loading screen's AbLoaded. The fetch may finish on another thread; what it brings is applied
// on the main thread, in the frame after it finished, and AbLoaded only after every value is
// written. App-wide; a later copy removes itself.
class RemoteConfigAbTesting : public Component {
 public:
  static inline RemoteConfigAbTesting* instance = nullptr;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Started by the manager itself on its first frame when a service is there; once a run.
  void InitializeRemoteConfig();
  void AddDefaultValues();
  void FetchDataAsync();
  void FetchComplete(RemoteConfigService::TaskState task);
  void SetAbTestData();
  void ApplyFailOverValues();
  void GetAllTimeData();
  void GetDataOneTime();

  const char* DescribedName() const override { return "RemoteConfigAbTesting"; }
  void Describe(nlohmann::json& out) const override;

  bool isDebugBuild = false;
  bool _isUserPersistent = false;
  bool _isUserIsUpdated = false;
  bool _isFailOverValuesSet = false;

 private:
  // Where the fetch's own thread leaves its outcome for the main thread.
  struct Inbox {
    std::atomic<int> task{-1};
  };

  RemoteConfigService* Service() const;

  std::unique_ptr<RemoteConfigService> _ownService;  // the configured server's, when none is installed
  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  bool _initialized = false;
  int _applied = 0;     // remote values written in this run
  int _skipped = 0;     // remote values that did not convert
  std::string _lastFetchTime;
};

}  // namespace kindling
