/*
 * Decides when the game's progress is synced and tells the player how it went, while CloudSync
 * does the exchange itself. OnFrame and OnAppPause start syncs on their own; Toggle, Link, Join
 * and Keep follow the player's presses. Results come back through Told, and StatusLine words the
 * last one. _savesSeen and _lastTry are shared by these paths and hold back the timed syncs.
 */
#include "services/cloud_save.hpp"

#include <nlohmann/json.hpp>

#include "core/forward_clock.hpp"
#include "core/progress_save.hpp"
#include "core/save_backup.hpp"
#include "core/save_code_replacement.hpp"
#include "platform/app/app.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void CloudSave::OnCreated() {
  if (Instance && Instance != this) {
    Destroy(Object());
    return;
  }
  Instance = this;
  // A duplicate returns before this, so its _sync stays empty; hence the check for it in the other
  // methods.
  _sync.emplace(App::Current().Store(), ServiceAddresses::Current(), &ProgressReplacement::Replace, &ForwardClock::Now);
  _savesSeen = ProgressSave::Saves();
}

void CloudSave::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void CloudSave::OnFrame() {
  if (!_sync || !_sync->On() || _sync->Busy() || _sync->Conflict()) return;
  // After a progress save, once a minute at most: the saves come every few seconds.
  if (ProgressSave::Saves() == _savesSeen) return;
  // A try at 100 s allows the next at 160 s. _lastTry starts at minus 60, so the first need not
  // wait.
  if (App::Current().clock.RealTime() - _lastTry < kEverySeconds) return;
  SyncNow();
}

void CloudSave::OnAppPause(bool paused) {
  if (paused && On() && !_sync->Conflict()) SyncNow();
}

void CloudSave::SyncNow() {
  if (!_sync || _sync->Busy()) return;
  // The upload holds this moment, not the last timed save.
  ProgressSave::SaveProgress();
  // Read after SaveProgress, or this method's own save would look like a new one to OnFrame. A
  // failed sync is therefore not repeated by OnFrame until another progress save comes.
  _savesSeen = ProgressSave::Saves();
  _lastTry = App::Current().clock.RealTime();
  _sync->Sync([this](CloudSync::Outcome outcome) { Told(outcome); });
}

void CloudSave::Toggle() {
  if (!_sync || _sync->Busy()) return;
  _said.clear();
  if (_sync->On()) {
    _sync->Disable();
    return;
  }
  ProgressSave::SaveProgress();
  _savesSeen = ProgressSave::Saves();
  _lastTry = App::Current().clock.RealTime();
  _sync->Enable([this](CloudSync::Outcome outcome) { Told(outcome); });
}

void CloudSave::Link() {
  if (!_sync || _sync->Busy()) return;
  _said.clear();
  _sync->Link([this](CloudSync::Outcome outcome) { Told(outcome); });
}

void CloudSave::Join(const std::string& code) {
  if (!_sync || _sync->Busy()) return;
  _said.clear();
  ProgressSave::SaveProgress();
  _lastTry = App::Current().clock.RealTime();
  _sync->Join(code, [this](CloudSync::Outcome outcome) {
    // Set before Told, which fills in its own text just when _said is empty.
    if (outcome == CloudSync::Outcome::Downloaded) _said = "Joined: the progress of your other device is here.";
    Told(outcome);
  });
}

void CloudSave::Keep(bool keepLocal) {
  if (!_sync || _sync->Busy()) return;
  // An upload then sends the progress of this moment, not that of the last timed save.
  ProgressSave::SaveProgress();
  _savesSeen = ProgressSave::Saves();
  _sync->Keep(keepLocal, [this](CloudSync::Outcome outcome) { Told(outcome); });
}

void CloudSave::Told(CloudSync::Outcome outcome) {
  if (outcome == CloudSync::Outcome::Downloaded && _said.empty()) _said = "The cloud's progress is here; yours is backup 1.";
}

std::string CloudSave::StatusLine() const {
  if (!_sync) return {};
  using Outcome = CloudSync::Outcome;
  // The text of a press holds while the last outcome is a download; any later outcome takes over
  // the line.
  if (!_said.empty() && _sync->LastOutcome() == Outcome::Downloaded) return _said;
  switch (_sync->LastOutcome()) {
    case Outcome::Off: return "Off: your progress stays on this device.";
    case Outcome::Working: return "Syncing\u2026";
    case Outcome::Linked: return "Link code " + _sync->LinkCode() + ": JOIN with it on your other device within 10 min.";
    case Outcome::Conflict: return "This device and the cloud differ: choose one.";
    case Outcome::Offline: return "No connection: it syncs later.";
    case Outcome::Refused: return "Not synced: " + _sync->Problem();
    case Outcome::UpToDate:
    case Outcome::Uploaded:
    case Outcome::Downloaded: {
      const std::string last = App::Current().Store().GetString(CloudSync::kLastSyncKey);
      return last.empty() ? "On." : "Synced " + SaveBackups::When(last) + ".";
    }
  }
  return {};
}

void CloudSave::Describe(nlohmann::json& out) const {
  if (_sync) _sync->Describe(out);
  out["status"] = StatusLine();
  out["nextTryIn"] = std::max(0.0, kEverySeconds - (App::Current().clock.RealTime() - _lastTry));
}

}  // namespace kindling
