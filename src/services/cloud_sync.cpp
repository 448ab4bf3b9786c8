/*
 * Keeps the progress in a SettingsStore in step with one copy on a server, using a version number
 * and a fingerprint of what was last synced. Sync is the centre: it gets an account if there is
 * none, uploads when the local progress has changed, and otherwise fetches the cloud's copy and
 * takes it if the version differs. Start marks the object busy and keeps the callback; Finish
 * frees it and reports the outcome. An upload answered with 409 leaves a conflict, and Sync goes
 * no further until Keep, Join or Disable clears it.
 */
#include "services/cloud_sync.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/progress_measure.hpp"
#include "platform/log/log.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr std::string_view kLinkAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t kLinkLength = 8;
// A save code is at most 64 KB; the server refuses bodies past 256 KB.
constexpr std::size_t kLargestAnswer = 512 * 1024;

bool AllOf(const std::string& text, std::size_t least, std::size_t most, bool (*allowed)(char)) {
  return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), allowed);
}
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsBase64Url(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// A body that is not JSON, or not an object, becomes nullopt instead of an exception, so callers
// can look up keys without a further check.
std::optional<nlohmann::json> JsonOf(const std::string& body) {
  // As a view, like every other parse: one parser in the browser's module.
  nlohmann::json parsed = nlohmann::json::parse(std::string_view(body), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// A missing member and one of another type both give an empty text, so callers need to test for
// that alone.
std::string TextOf(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<int> VersionOf(const nlohmann::json& object) {
  const auto it = object.find("version");
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  const auto version = it->get<long long>();
  // Checked before the cast: 2147483648 is refused and does not wrap to a negative version.
  if (version < 0 || version > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(version);
}

// Entries that are missing or of another type leave the defaults of CloudSide, and money that
// cannot be parsed counts as Money().
CloudSide SideOf(const SaveCode::Progress& progress, std::string when) {
  CloudSide side;
  side.when = std::move(when);
  for (const auto& [key, value] : progress) {
    if (key == "CurrentLevel" && std::holds_alternative<int>(value)) side.level = std::get<int>(value);
    if (key == "TotalMoney" && std::holds_alternative<std::string>(value)) {
      side.money = Money::FromJson(std::get<std::string>(value)).value_or(Money());
    }
  }
  return side;
}

// The account's save from a GET answer or a refused upload; its level and money are read from
// the code itself, so what the player is shown is what a choice would put in place.
std::optional<CloudCopy> CopyOf(const std::string& body) {
  const std::optional<nlohmann::json> parsed = JsonOf(body);
  if (!parsed) return std::nullopt;
  const std::optional<int> version = VersionOf(*parsed);
  const std::string save = TextOf(*parsed, "save");
  if (!version) return std::nullopt;
  const SaveCode::Read read = SaveCode::Decode(save);
  return CloudCopy{*version, save, SideOf(read.progress, TextOf(*parsed, "savedAt"))};
}

std::string ErrorOf(const HttpResponse& response) {
  if (const std::optional<nlohmann::json> parsed = JsonOf(response.body)) {
    if (std::string why = TextOf(*parsed, "error"); !why.empty()) return why.substr(0, 200);
  }
  return "the cloud answered " + std::to_string(response.status);
}

}  // namespace

CloudSync::CloudSync(SettingsStore& store, ServiceAddresses addresses, Replace replace, Now now)
    : _store(store), _addresses(std::move(addresses)), _replace(std::move(replace)), _now(std::move(now)) {
  // Switched on in an earlier run: the state starts as up to date, before any request has been
  // made.
  if (On()) _outcome = Outcome::UpToDate;
}

bool CloudSync::On() const { return _store.GetInt(kOnKey) == 1; }

bool CloudSync::HasAccount() const {
  return !_store.GetString(kAccountKey).empty() && !_store.GetString(kSecretKey).empty();
}

// 0 stands for a device that has not synced with its account yet; a negative stored number is read
// as that too.
int CloudSync::BaseVersion() const { return std::max(0, _store.GetInt(kBaseVersionKey)); }

std::string CloudSync::ShortAccount() const {
  const std::string account = _store.GetString(kAccountKey);
  return account.size() > 8 ? account.substr(0, 8) + "\u2026" : account;
}

const char* CloudSync::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Off: return "off";
    case Outcome::Working: return "working";
    case Outcome::UpToDate: return "up to date";
    case Outcome::Uploaded: return "uploaded";
    case Outcome::Downloaded: return "downloaded";
    case Outcome::Linked: return "linked";
    case Outcome::Conflict: return "conflict";
    case Outcome::Offline: return "offline";
    case Outcome::Refused: return "refused";
  }
  return "?";
}

// "abcd 2345" and "ABCD-2345" both become "ABCD-2345". A character outside the alphabet, a ninth
// one or too few give an empty text, which callers take as no code.
std::string CloudSync::NormalLinkCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kLinkAlphabet.find(upper) == std::string_view::npos || code.size() == kLinkLength) return {};
    code += upper;
  }
  if (code.size() != kLinkLength) return {};
  return code.substr(0, kLinkLength / 2) + "-" + code.substr(kLinkLength / 2);
}

// Takes what follows the last dot of the encoded progress, or the whole code if it has no dot.
// OfflineGetRewardString is removed first, so a change in that entry alone does not count as
// something to upload. The copy keeps the caller's progress whole.
std::string CloudSync::Fingerprint(const SaveCode::Progress& progress) {
  SaveCode::Progress kept = progress;
  std::erase_if(kept, [](const auto& entry) { return entry.first == "OfflineGetRewardString"; });
  const std::string code = SaveCode::Encode(kept);
  return code.substr(code.rfind('.') + 1);
}

// Decides the direction of a sync: true makes Sync upload, false makes it look for a newer cloud
// copy. With a stored fingerprint the comparison settles it. Without one, an empty or fresh game
// counts as unchanged, so a new device takes the cloud's progress and does not push its own.
bool CloudSync::LocalChanged() const {
  const SaveCode::Progress progress = SaveCode::ProgressOf(_store);
  const std::string synced = _store.GetString(kSyncedKey);
  if (!synced.empty()) return Fingerprint(progress) != synced;
  // Never synced: a game that has come some way, or earned anything, is the player's own.
  if (progress.empty()) return false;
  const auto earned = std::find_if(progress.begin(), progress.end(), [](const auto& e) { return e.first == "StatisticsMoneyEarned"; });
  const bool hasEarned = earned != progress.end() && std::holds_alternative<std::string>(earned->second) &&
                         Money::FromJson(std::get<std::string>(earned->second)).value_or(Money()).Purge() > 0;
  return hasEarned || !ProgressMeasure::Of(progress).IsFresh();
}

CloudSide CloudSync::LocalSide() const { return SideOf(SaveCode::ProgressOf(_store), FormatRoundTrip(_now())); }

void CloudSync::Start(Done done) {
  _busy = true;
  _done = std::move(done);
  _outcome = Outcome::Working;
  _problem.clear();
}

void CloudSync::Finish(Outcome outcome, std::string problem) {
  _busy = false;
  ++_finished;
  _outcome = outcome;
  _problem = std::move(problem);
  if (outcome == Outcome::Offline || outcome == Outcome::Refused) {
    Log::Warning(std::string("Cloud save: ") + OutcomeName(outcome) + ": " + _problem);
  } else {
    Log::Info(std::string("Cloud save: ") + OutcomeName(outcome));
  }
  // The callback is moved out and run last, with _busy already false, so it may start the next
  // operation at once without its own callback being lost.
  if (Done done = std::exchange(_done, {})) done(outcome);
}

void CloudSync::Call(HttpCall call, std::function<void(const HttpResponse&)> answer) {
  HttpClient* client = HttpClient::Current;
  // Answers before Call returns, with status 0, which Settle turns into Offline.
  if (!client || _addresses.Offline()) {
    HttpResponse none;
    none.error = "no services address";
    answer(none);
    return;
  }
  call.url = _addresses.Url(call.url);
  call.limits = _addresses.Limits();
  call.limits.maxBodyBytes = kLargestAnswer;
  if (!call.body.empty()) call.contentType = "application/json";
  // The answers passed in capture `this`. The weak pointer drops an answer that arrives after this
  // object is gone.
  client->Send(std::move(call), [alive = std::weak_ptr<int>(_alive), answer = std::move(answer)](const HttpResponse& r) {
    if (!alive.expired()) answer(r);
  });
}

// `path` is relative; Call puts the service address in front and sets the limits.
HttpCall CloudSync::Authorised(std::string method, std::string path, std::string body) const {
  HttpCall call;
  call.method = std::move(method);
  call.url = std::move(path);
  call.body = std::move(body);
  call.authorization = "Bearer " + _store.GetString(kAccountKey) + "." + _store.GetString(kSecretKey);
  return call;
}

// Sorts the failures the callers do not handle themselves. No answer and 429 count as Offline,
// since a later try may work; 401 is remembered for Enable; the rest are refused with the server's
// own reason where it gives one.
void CloudSync::Settle(const HttpResponse& response, const char* what) {
  if (response.status == 0) return Finish(Outcome::Offline, std::string(what) + ": " + response.error);
  if (response.status == 429) return Finish(Outcome::Offline, std::string(what) + ": the cloud is busy; later");
  if (response.status == 401) {
    _unknownDevice = true;
    return Finish(Outcome::Refused, "the cloud does not know this device: switch off and on for a new account");
  }
  Finish(Outcome::Refused, std::string(what) + ": " + ErrorOf(response));
}

void CloudSync::Enable(Done done) {
  if (_busy) return;
  // Must be set before Sync, which returns at once while the switch is off.
  _store.SetInt(kOnKey, 1);
  if (std::exchange(_unknownDevice, false)) {
    // The player's own switch-on after the cloud disowned this device: a new account.
    _store.DeleteKey(kAccountKey);
    // Without the account and secret HasAccount is false, so the Sync below asks for a new
    // account.
    _store.DeleteKey(kSecretKey);
  }
  _store.Save();
  Sync(std::move(done));
}

// The account, base version and fingerprint stay in the store, so switching on again continues
// from them. While a request is still running, its Finish sets the outcome.
void CloudSync::Disable() {
  _store.SetInt(kOnKey, 0);
  _store.Save();
  _conflict.reset();
  _linkCode.clear();
  if (!_busy) _outcome = Outcome::Off;
}

void CloudSync::Sync(Done done) {
  if (_busy) return;
  if (!On()) {
    _outcome = Outcome::Off;
    if (done) done(_outcome);
    return;
  }
  Start(std::move(done));
  // An open conflict is reported again without a request: an upload or download now would get
  // ahead of the player's choice.
  if (_conflict) return Finish(Outcome::Conflict);
  if (!HasAccount()) {
    // The first switch-on (or one that found no server) asks for an account.
    HttpCall call;
    call.method = "POST";
    call.url = "/cloud/accounts";
    call.body = "{}";
    return Call(std::move(call), [this](const HttpResponse& r) {
      if (r.status != 201) return Settle(r, "no account");
      if (!KeepDevice(r)) return;
      Log::Info("Cloud save: account " + ShortAccount() + " made for this device");
      // Sync returns at once while busy, so the flag is cleared first. The callback moves on to
      // the second round and is called once, with the final outcome.
      _busy = false;
      Sync(std::exchange(_done, {}));
    });
  }
  // Local changes go first. If the cloud has moved on as well, the upload meets a 409 and the
  // player chooses; fetching first would overwrite the local progress.
  if (LocalChanged()) return Upload(BaseVersion());
  Call(Authorised("GET", "/cloud/save"), [this](const HttpResponse& r) {
    if (r.status == 404) {
      // The cloud holds nothing: a device that had synced puts its progress back.
      if (BaseVersion() > 0) return Upload(0);
      return Finish(Outcome::UpToDate);
    }
    if (r.status != 200) return Settle(r, "no cloud save");
    const std::optional<CloudCopy> copy = CopyOf(r.body);
    if (!copy) return Finish(Outcome::Refused, "the cloud's answer is not a save");
    // Compared for equality, not for greater: a cloud copy with a lower version than this device's
    // is taken as well. When they match, just the time of the last sync is renewed.
    if (copy->version == BaseVersion()) {
      _store.SetString(kLastSyncKey, FormatRoundTrip(_now()));
      _store.Save();
      return Finish(Outcome::UpToDate);
    }
    TakeCloud(*copy);
  });
}

// On false, Finish has already been called, so the caller must simply return.
bool CloudSync::KeepDevice(const HttpResponse& r) {
  const std::optional<nlohmann::json> parsed = JsonOf(r.body);
  const std::string account = parsed ? TextOf(*parsed, "account") : std::string();
  const std::string secret = parsed ? TextOf(*parsed, "secret") : std::string();
  // Checked before storing, because both texts later go into the Authorization header as they are.
  // Nothing in the store changes when either fails.
  if (!AllOf(account, 16, 64, IsHex) || !AllOf(secret, 16, 128, IsBase64Url)) {
    Finish(Outcome::Refused, "the cloud's account is not one");
    return false;
  }
  // Another account's versions say nothing of this one's: this device starts unsynced.
  _store.SetString(kAccountKey, account);
  _store.SetString(kSecretKey, secret);
  _store.SetInt(kOnKey, 1);
  _store.SetInt(kBaseVersionKey, 0);
  _store.DeleteKey(kSyncedKey);
  _store.Save();
  _unknownDevice = false;
  return true;
}

void CloudSync::Upload(int baseVersion) {
  const SaveCode::Progress progress = SaveCode::ProgressOf(_store);
  // Taken from the same progress as the body and kept until the answer. What the player earns
  // while the request is under way then still differs from the synced fingerprint and goes up next
  // time.
  const std::string fingerprint = Fingerprint(progress);
  const nlohmann::json body = {{"baseVersion", baseVersion}, {"save", SaveCode::Encode(progress)}};
  Call(Authorised("PUT", "/cloud/save", body.dump()), [this, fingerprint](const HttpResponse& r) {
    if (r.status == 409) {
      std::optional<CloudCopy> copy = CopyOf(r.body);
      if (!copy) return Finish(Outcome::Refused, "the cloud's answer is not a save");
      // The cloud lost what this device was based on: nothing there to choose, so this goes up.
      if (copy->version == 0) return Upload(0);
      _conflict = std::move(copy);
      return Finish(Outcome::Conflict);
    }
    // The base version and fingerprint stay as they were on a failure, so the next Sync sees the
    // same change and tries again.
    if (r.status != 200) return Settle(r, "not uploaded");
    const std::optional<nlohmann::json> parsed = JsonOf(r.body);
    const std::optional<int> version = parsed ? VersionOf(*parsed) : std::nullopt;
    if (!version) return Finish(Outcome::Refused, "the cloud's answer has no version");
    Synced(*version, fingerprint);
    Finish(Outcome::Uploaded);
  });
}

void CloudSync::TakeCloud(const CloudCopy& copy) {
  const SaveCode::Read read = SaveCode::Decode(copy.save);
  if (!read.Good()) return Finish(Outcome::Refused, "the cloud's save cannot be read: " + read.problem);
  std::string problem;
  // Synced comes after the replacement has worked. If it ran earlier and the replacement failed,
  // this device would claim a version it does not hold.
  if (!_replace(read.progress, problem)) return Finish(Outcome::Refused, problem);
  Synced(copy.version, Fingerprint(read.progress));
  Finish(Outcome::Downloaded);
}

// Version and fingerprint belong together and go out in one save: the first is the base of the
// next upload, the second tells LocalChanged what that base contained.
void CloudSync::Synced(int version, const std::string& fingerprint) {
  _store.SetInt(kBaseVersionKey, version);
  _store.SetString(kSyncedKey, fingerprint);
  _store.SetString(kLastSyncKey, FormatRoundTrip(_now()));
  _store.Save();
}

void CloudSync::Keep(bool keepLocal, Done done) {
  if (_busy) return;
  Start(std::move(done));
  if (!_conflict) return Finish(Outcome::UpToDate);
  // Moved to a local first, since the reset destroys the stored copy that both branches need.
  const CloudCopy copy = std::move(*_conflict);
  _conflict.reset();
  // The cloud's own version becomes the base: with this device at 3 and the cloud at 5, the upload
  // says 5 and so replaces that copy. If the cloud has changed again, a 409 opens a new conflict.
  if (keepLocal) return Upload(copy.version);
  TakeCloud(copy);
}

void CloudSync::Link(Done done) {
  if (_busy) return;
  Start(std::move(done));
  if (!On() || !HasAccount()) return Finish(Outcome::Refused, "switch the cloud save on first");
  Call(Authorised("POST", "/cloud/link", "{}"), [this](const HttpResponse& r) {
    if (r.status != 201) return Settle(r, "no link code");
    const std::optional<nlohmann::json> parsed = JsonOf(r.body);
    // The server's code passes the same check as a typed one. A code that is not empty also proves
    // that `parsed` holds a value, which the expiresAt line relies on.
    const std::string code = parsed ? NormalLinkCode(TextOf(*parsed, "code")) : std::string();
    if (code.empty()) return Finish(Outcome::Refused, "the cloud's link code is not one");
    _linkCode = code;
    _linkExpires = TextOf(*parsed, "expiresAt");
    Finish(Outcome::Linked);
  });
}

void CloudSync::Join(const std::string& typed, Done done) {
  if (_busy) return;
  Start(std::move(done));
  const std::string code = NormalLinkCode(typed);
  if (code.empty()) return Finish(Outcome::Refused, "that is not a link code (8 letters and digits)");
  // Sent without authorisation: the code stands in for it, and the answer brings the account and
  // secret.
  HttpCall call;
  call.method = "POST";
  call.url = "/cloud/join";
  call.body = nlohmann::json{{"code", code}}.dump();
  Call(std::move(call), [this](const HttpResponse& r) {
    if (r.status == 403) return Finish(Outcome::Refused, "the link code is used, expired or unknown");
    if (r.status != 201) return Settle(r, "not joined");
    if (!KeepDevice(r)) return;
    // The conflict belonged to the former account and would stop the Sync below. KeepDevice has
    // cleared the base and fingerprint, so a fresh game now takes the account's save, while a game
    // with progress is offered as an upload from version 0.
    _conflict.reset();
    Log::Info("Cloud save: this device joined account " + ShortAccount());
    _busy = false;
    Sync(std::exchange(_done, {}));
  });
}

void CloudSync::Describe(nlohmann::json& out) const {
  const auto side = [](const CloudSide& s) {
    return nlohmann::json{{"level", s.level}, {"money", s.money.ToString()}, {"when", s.when}};
  };
  out["on"] = On();
  out["account"] = ShortAccount();
  // Tells just whether a secret is stored; the secret itself is left out, and the account is
  // shortened.
  out["secretKept"] = !_store.GetString(kSecretKey).empty();
  out["baseVersion"] = BaseVersion();
  out["pendingUpload"] = On() && LocalChanged();
  out["lastSync"] = _store.GetString(kLastSyncKey);
  out["outcome"] = OutcomeName(_outcome);
  out["problem"] = _problem;
  out["busy"] = _busy;
  out["linkCode"] = _linkCode;
  out["linkExpires"] = _linkExpires;
  if (_conflict) {
    out["conflict"] = {{"local", side(LocalSide())}, {"cloud", side(_conflict->side)}, {"cloudVersion", _conflict->version}};
  } else {
    out["conflict"] = nullptr;
  }
}

}  // namespace kindling
