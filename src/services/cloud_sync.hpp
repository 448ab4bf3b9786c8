#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"
#include "core/save_code.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/time/date_time.hpp"

namespace kindling {

class SettingsStore;

// One side of a cloud conflict as the player sees it.
struct CloudSide {
  int level = 0;
  Money money;
  std::string when;  // round-trip text, or empty when unknown
};

// The account's save on the server, as GET /cloud/save (and a refused upload) sends it.
struct CloudCopy {
  int version = 0;
  std::string save;  // a save code
  CloudSide side;
};

// The cloud save's bookkeeping on this device and its talks with the server: the account and
// this device's secret (device-local keys: never in a save code, a backup or an upload, never
// logged), the cloud version the local progress was based on, and whether the local progress
// changed since. Each call works asynchronously through HttpClient::Current and tells its end
// through `Done` on the main thread; one call runs at a time.
//
// A sync uploads the local progress when it changed since the base version, downloads the
// cloud's when only the cloud changed, and stops at a conflict when both did: then nothing is
// written until Keep() says which side stays.
class CloudSync {
 public:
  enum class Outcome {
    Off,         // not switched on (or no account yet)
    Working,     // a request is on its way
    UpToDate,    // nothing to send or take
    Uploaded,    // the cloud now holds this device's progress
    Downloaded,  // this device now holds the cloud's progress
    Linked,      // a link code was made
    Conflict,    // both sides changed: the player chooses
    Offline,     // no answer: tried again later
    Refused,     // the server said no (why in Problem())
  };
  using Done = std::function<void(Outcome)>;
  // Puts a progress in place of this device's, as a restore or an import does; false (and why)
  // when it could not.
  using Replace = std::function<bool(const SaveCode::Progress&, std::string& problem)>;
  using Now = std::function<DateTime()>;

  static constexpr const char* kOnKey = "CloudSaveOn";
  static constexpr const char* kAccountKey = "CloudAccount";
  static constexpr const char* kSecretKey = "CloudSecret";
  static constexpr const char* kBaseVersionKey = "CloudBaseVersion";
  // A fingerprint of the progress at the base version: local progress changed when it differs.
  static constexpr const char* kSyncedKey = "CloudSyncedProgress";
  static constexpr const char* kLastSyncKey = "CloudLastSync";

  CloudSync(SettingsStore& store, ServiceAddresses addresses, Replace replace, Now now);

  bool On() const;
  bool HasAccount() const;
  bool Busy() const { return _busy; }
  // Switches the cloud save on, asking for an account first when this device has none, then syncs.
  void Enable(Done done);
  // Switches it off; the account stays on the device for the next switch-on, unless the cloud
  // no longer knew this device.
  void Disable();
  void Sync(Done done);
  // A link code for another device (LinkCode(), valid until LinkExpires()).
  void Link(Done done);
  // Joins the account of `code` (as another device showed it), then syncs: a device with
  // progress of its own meets the cloud's as a conflict.
  void Join(const std::string& code, Done done);
  // Ends a conflict: `keepLocal` uploads this device's progress over the cloud's; else the
  // cloud's replaces this device's.
  void Keep(bool keepLocal, Done done);

  bool LocalChanged() const;
  const std::optional<CloudCopy>& Conflict() const { return _conflict; }
  CloudSide LocalSide() const;
  Outcome LastOutcome() const { return _outcome; }
  // Counts the calls that ended, so a view redraws only when something did.
  std::size_t Finished() const { return _finished; }
  const std::string& Problem() const { return _problem; }
  const std::string& LinkCode() const { return _linkCode; }
  const std::string& LinkExpires() const { return _linkExpires; }
  int BaseVersion() const;
  // The account's first characters, enough to tell two apart: the id is no secret, but the
  // whole of it is not needed on a screen.
  std::string ShortAccount() const;

  static const char* OutcomeName(Outcome outcome);
  // "ABCD-EFGH" from what a player typed (blanks, dash and case optional); empty when it is no
  // link code.
  static std::string NormalLinkCode(std::string_view typed);
  // What changes with play, with the departure left out (every pause writes it).
  static std::string Fingerprint(const SaveCode::Progress& progress);

  void Describe(nlohmann::json& out) const;

 private:
  void Start(Done done);
  void Finish(Outcome outcome, std::string problem = {});
  void Call(HttpCall call, std::function<void(const HttpResponse&)> answer);
  HttpCall Authorised(std::string method, std::string path, std::string body = {}) const;
  // Keeps the account and secret a 201 brought for this device; false (told) when it is none.
  bool KeepDevice(const HttpResponse& response);
  void Upload(int baseVersion);
  void TakeCloud(const CloudCopy& copy);
  void Settle(const HttpResponse& response, const char* what);
  void Synced(int version, const std::string& fingerprint);

  SettingsStore& _store;
  ServiceAddresses _addresses;
  Replace _replace;
  Now _now;
  Done _done;
  bool _busy = false;
  // The cloud answered 401: the next switch-on by the player starts a new account.
  bool _unknownDevice = false;
  std::size_t _finished = 0;
  Outcome _outcome = Outcome::Off;
  std::string _problem;
  std::optional<CloudCopy> _conflict;
  std::string _linkCode;
  std::string _linkExpires;
  // Answers that come after this object has gone are dropped.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kindling
