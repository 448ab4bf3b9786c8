#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "services/cloud_sync.hpp"

namespace kindling {

// The game's cloud save, app-wide: off until the player switches it on (the settings' CLOUD
// SAVE row), then it uploads the progress after progress saves, at most once a minute of real
// time, and when the app is paused. Offline the game plays on and the change goes up at a later
// try. A conflict waits for the player (CloudConflictPanel); a download or a kept cloud save goes
// through ProgressReplacement, as a restore does.
class CloudSave : public Component {
 public:
  static inline CloudSave* Instance = nullptr;
  static constexpr double kEverySeconds = 60;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;

  bool On() const { return _sync && _sync->On(); }
  // The switch: on asks for an account the first time; off stops syncing and keeps the account.
  void Toggle();
  void Link();
  void Join(const std::string& code);
  void Keep(bool keepLocal);
  // Now, whatever the minute says (a pause, the player's press).
  void SyncNow();

  const CloudSync* Sync() const { return _sync ? &*_sync : nullptr; }
  // One line for the settings: what happened last, or the link code to type on another device.
  std::string StatusLine() const;

  const char* DescribedName() const override { return "CloudSave"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Told(CloudSync::Outcome outcome);

  std::optional<CloudSync> _sync;
  double _lastTry = -kEverySeconds;
  std::size_t _savesSeen = 0;
  std::string _said;  // what the player's own press led to
};

}  // namespace kindling
