/*
 * Answers the HTTP requests under /cloud/. Handle wraps Route, which picks a call by path and
 * method. Creating an account and joining one go straight to their methods, while save and link
 * calls first pass Authenticate, which names the account they act on. Accounts, saves and codes
 * live in the store; between requests only the rate limiter's counts change here. The time is read
 * once per request and handed down, so limits, stamps and expiry agree.
 */
#include "server/cloud_saves.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <stdexcept>

#include "core/save_code.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

constexpr std::size_t kSaltBytes = 16;

HttpAnswer Json(int status, const nlohmann::json& body) { return {status, "application/json", body.dump()}; }
HttpAnswer Error(int status, const std::string& why) { return Json(status, {{"error", why}}); }

// `seconds` is the non-zero result of RateLimiter::Take; the callers treat zero as leave to go on.
HttpAnswer TooMany(int seconds) {
  HttpAnswer answer = Error(429, "too many requests; try again later");
  answer.headers.emplace_back("Retry-After", std::to_string(seconds));
  return answer;
}

HttpAnswer NotAllowed(const char* allowed) {
  HttpAnswer answer = Error(405, std::string("this address takes ") + allowed);
  answer.headers.emplace_back("Allow", allowed);
  return answer;
}

nlohmann::json SaveBody(const StoredCloudSave& save) {
  // Version 0 stands for no save yet, so the other fields are left out instead of being sent
  // empty.
  if (save.version == 0) return {{"version", 0}};
  return {{"version", save.version}, {"save", save.code}, {"savedAt", save.savedAt}, {"level", save.level}, {"money", save.money}};
}

// The body as a JSON object, or none.
std::optional<nlohmann::json> ObjectIn(const HttpRequest& req) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // on the next line.
  nlohmann::json doc = nlohmann::json::parse(req.body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  return doc;
}

// Behind a reverse proxy on this machine every peer is the proxy: the caller is then the address
// the proxy appended last to X-Forwarded-For. From any other peer the header is the caller's own
// word and is not taken.
std::string CallerAddress(const HttpRequest& req) {
  const bool proxied = req.remoteAddress == "127.0.0.1" || req.remoteAddress == "::1" || req.remoteAddress == "::ffff:127.0.0.1";
  const std::string_view forwarded = req.Header("x-forwarded-for");
  if (!proxied || forwarded.empty()) return req.remoteAddress;
  // Without a comma, rfind gives npos and adding 1 wraps to 0, so the whole header is taken. From
  // "a, b" this leaves " b", which the loops trim to "b".
  std::string_view last = forwarded.substr(forwarded.rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  return last.empty() ? req.remoteAddress : std::string(last);
}

// Built on first use and kept until the program ends, so the reference held in _clock stays valid.
const WallClock& MachineClock() {
  static const SystemWallClock clock;
  return clock;
}

}  // namespace

CloudSaves::CloudSaves(std::unique_ptr<CloudSaveStore> store, const WallClock* clock, Limits limits)
    : _store(std::move(store)), _clock(clock ? *clock : MachineClock()), _limits(limits) {}

CloudSaves::~CloudSaves() = default;

bool CloudSaves::Serves(std::string_view path) { return path.starts_with("/cloud/"); }

HttpAnswer CloudSaves::Handle(const HttpRequest& req) {
  // Failures of the random source and of the hash are runtime_errors too, so they also end as a
  // 503.
  try {
    return Route(req);
  } catch (const std::runtime_error& e) {
    // The store's failures (a database out of reach) pass: the device keeps its save and tries again.
    std::cerr << "cloud saves: " << e.what() << '\n';
    return Error(503, "the saves are out of reach for now; try again later");
  }
}

HttpAnswer CloudSaves::Route(const HttpRequest& req) {
  const std::string_view target = req.target;
  const std::string_view path = target.substr(0, target.find('?'));
  const DateTime now = _clock.UtcNow();
  const bool post = req.method == "POST";
  if (path == "/cloud/accounts") return post ? NewAccount(req, now) : NotAllowed("POST");
  if (path == "/cloud/join") return post ? Join(req, now) : NotAllowed("POST");
  const bool get = req.method == "GET" || req.method == "HEAD";
  const bool known = path == "/cloud/save" || path == "/cloud/link";
  // Unknown paths and wrong methods are answered before Authenticate, so they use up none of an
  // account's allowance.
  if (!known) return Error(404, "no such address");
  if (path == "/cloud/save" && !get && req.method != "PUT") return NotAllowed("GET, PUT");
  if (path == "/cloud/link" && !post) return NotAllowed("POST");
  std::string account;
  if (std::optional<HttpAnswer> refused = Authenticate(req, now, account)) return *refused;
  if (path == "/cloud/link") return NewLinkCode(account, now);
  // The method checks above leave only GET, HEAD or PUT for the save path, so whatever isn't a
  // read is an upload.
  return get ? Download(account) : Upload(req, account, now);
}

// The plain secret goes to the caller for its one answer, and only salt and hash go to the store.
// The hash is taken before the secret is moved out.
std::pair<std::string, CloudDevice> CloudSaves::NewDevice() {
  std::string secret = cloud_secrets::NewSecret();
  CloudDevice device{cloud_secrets::RandomBytes(kSaltBytes), {}};
  device.hash = cloud_secrets::SaltedHash(device.salt, secret);
  return {std::move(secret), std::move(device)};
}

HttpAnswer CloudSaves::NewAccount(const HttpRequest& req, const DateTime& now) {
  // The caller's own limit comes first: an address that is over it returns before it touches the
  // allowance shared by all.
  if (int wait = _rates.Take("accounts from " + CallerAddress(req), _limits.newAccountsPerAddress, now)) return TooMany(wait);
  if (int wait = _rates.Take("accounts", _limits.newAccountsInAll, now)) return TooMany(wait);
  const std::string account = cloud_secrets::NewAccountId();
  auto [secret, device] = NewDevice();
  _store->AddAccount(account, device, now);
  return Json(201, {{"account", account}, {"secret", secret}});
}

HttpAnswer CloudSaves::Join(const HttpRequest& req, const DateTime& now) {
  if (int wait = _rates.Take("joins from " + CallerAddress(req), _limits.joinsPerAddress, now)) return TooMany(wait);
  if (int wait = _rates.Take("joins", _limits.joinsInAll, now)) return TooMany(wait);
  const std::optional<nlohmann::json> doc = ObjectIn(req);
  // Without a document the iterator is only a placeholder; the test below checks `!doc` first and
  // so never compares it.
  const auto typed = doc ? doc->find("code") : nlohmann::json::const_iterator();
  if (!doc || typed == doc->end() || !typed->is_string()) return Error(400, "the body must be {\"code\": \"XXXX-XXXX\"}");
  const std::string code = cloud_secrets::NormalLinkCode(typed->get<std::string>());
  if (code.empty()) return Error(403, "that link code lets no one in");
  // Made before the code is known to be good, because the store adds the device in the same
  // transaction that uses up the code. If the code fails, the secret is simply dropped.
  auto [secret, device] = NewDevice();
  // The salt is empty because the store finds a code by its hash, which must come out the same
  // here as in NewLinkCode.
  const std::optional<std::string> account = _store->Join(cloud_secrets::SaltedHash({}, code), now, device);
  if (!account) return Error(403, "that link code lets no one in");
  return Json(201, {{"account", *account}, {"secret", secret}});
}

std::optional<HttpAnswer> CloudSaves::Authenticate(const HttpRequest& req, const DateTime& now, std::string& account) {
  // One refusal serves a malformed header, an unknown account and a wrong secret, so the answer
  // doesn't tell them apart.
  const HttpAnswer refused = Error(401, "this call needs Authorization: Bearer <account>.<secret> of a device of the account");
  std::string_view token = req.Header("authorization");
  constexpr std::string_view kScheme = "Bearer ";
  // The length is tested first because this form of std::equal reads as many characters from the
  // token as the scheme has.
  if (token.size() < kScheme.size() || !std::equal(kScheme.begin(), kScheme.end(), token.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
      })) {
    return refused;
  }
  token.remove_prefix(kScheme.size());
  const std::size_t dot = token.find('.');
  if (dot == std::string_view::npos) return refused;
  const std::string_view id = token.substr(0, dot), secret = token.substr(dot + 1);
  // The shape is checked before the limiter and the store, so malformed ids create no counters and
  // cost no lookup.
  if (!cloud_secrets::IsAccountId(id) || !cloud_secrets::IsSecret(secret)) return refused;
  // Counted before the secret is checked, so guessing is limited as much as using.
  if (int wait = _rates.Take("account " + std::string(id), _limits.perAccount, now)) return TooMany(wait);
  bool matched = false;
  for (const CloudDevice& device : _store->Devices(std::string(id))) {
    // The hash stands left of `||` so that every device is computed even after a match; swapped,
    // the time taken would depend on which device matched. An unknown account has no devices and
    // stays unmatched.
    matched = cloud_secrets::SameDigest(cloud_secrets::SaltedHash(device.salt, secret), device.hash) || matched;
  }
  if (!matched) return refused;
  account = id;
  return std::nullopt;
}

HttpAnswer CloudSaves::Download(const std::string& account) {
  const std::optional<StoredCloudSave> save = _store->Latest(account);
  // The 0 is also the baseVersion that a first upload has to send.
  if (!save) return Json(404, {{"version", 0}});
  return Json(200, SaveBody(*save));
}

HttpAnswer CloudSaves::Upload(const HttpRequest& req, const std::string& account, const DateTime& now) {
  if (req.body.size() > kMaxBodyBytes) return Error(413, "the body is too large");
  const std::optional<nlohmann::json> doc = ObjectIn(req);
  const auto base = doc ? doc->find("baseVersion") : nlohmann::json::const_iterator();
  const auto code = doc ? doc->find("save") : nlohmann::json::const_iterator();
  // `!doc` comes first because the iterators mean nothing without a document. A value such as 3.0
  // is no integer here, and one beyond the signed 64-bit range turns negative and is refused as
  // well.
  if (!doc || base == doc->end() || code == doc->end() || !base->is_number_integer() || base->get<std::int64_t>() < 0 ||
      !code->is_string()) {
    return Error(400, "the body must be {\"baseVersion\": N, \"save\": \"<save code>\"}");
  }
  // Level 0 and money "0" stand when the code holds no such entries; the store sets the version
  // itself.
  StoredCloudSave save{0, code->get<std::string>(), FormatRoundTrip(now), 0, "0"};
  // The same check as the game's import: a code the game would refuse is no save.
  const SaveCode::Read read = SaveCode::Decode(save.code);
  if (!read.Good()) return Error(400, read.problem);
  for (const auto& [key, value] : read.progress) {
    if (key == "CurrentLevel") save.level = std::get<int>(value);
    if (key == "TotalMoney") save.money = std::get<std::string>(value);
  }
  // With version 7 the newest, a base of 7 is stored as 8, while a base of 6 gets a 409 carrying
  // version 7, so the device can choose between the two saves.
  const CloudSaveStore::Uploaded uploaded = _store->Upload(account, base->get<std::int64_t>(), save);
  if (!uploaded.stored) return Json(409, SaveBody(uploaded.current));
  return Json(200, {{"version", uploaded.current.version}});
}

HttpAnswer CloudSaves::NewLinkCode(const std::string& account, const DateTime& now) {
  const DateTime expiresAt = now.AddSeconds(kLinkMinutes * 60);
  // Two live codes alike are rare (40 bits): another is drawn rather than failing the call.
  std::string code = cloud_secrets::NewLinkCode();
  // The first code counts as try 1, so at most five are offered to the store before the call gives
  // up.
  for (int tries = 1; !_store->AddLinkCode(cloud_secrets::SaltedHash({}, code), account, now, expiresAt); ++tries) {
    if (tries == 5) return Error(503, "no link code could be made; try again");
    code = cloud_secrets::NewLinkCode();
  }
  // The dash is only for reading: the hash was taken without it, and Join strips it again.
  return Json(201, {{"code", code.substr(0, 4) + "-" + code.substr(4)}, {"expiresAt", FormatRoundTrip(expiresAt)}});
}

}  // namespace kindling
