#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/bounded_http_server.hpp"
#include "platform/time/wall_clock.hpp"
#include "server/cloud_save_store.hpp"
#include "server/rate_limiter.hpp"

namespace kindling {

// The calls each rule allows a minute (see CloudSaves).
struct CloudLimits {
  RateLimiter::Rule perAccount{60, 60};
  RateLimiter::Rule newAccountsPerAddress{5, 60};
  RateLimiter::Rule newAccountsInAll{60, 60};
  RateLimiter::Rule joinsPerAddress{5, 60};
  RateLimiter::Rule joinsInAll{30, 60};
};

// The server's cloud saves: anonymous accounts, their save's last versions, and link codes that
// let a second device in. JSON bodies; times as round-trip texts; a save is the game's save code.
//
//   POST /cloud/accounts  -> 201 {"account": 32 hex, "secret": 43 base64url}
//   GET  /cloud/save      -> 200 {"version","save","savedAt","level","money"}, 404 {"version":0}
//   PUT  /cloud/save      {"baseVersion": N, "save": code} -> 200 {"version": N+1}; 409 with the
//                         GET body when N is not the newest version (0 for none); 413 over
//                         kMaxBodyBytes; 400 when the code fails the game's own import check
//   POST /cloud/link      -> 201 {"code": "XXXX-XXXX", "expiresAt"}: one use, kLinkMinutes
//   POST /cloud/join      {"code": "XXXX-XXXX"} (dash and case optional), no Authorization
//                         -> 201 {"account", "secret"} with a new secret for this device;
//                         403 for a used, expired or unknown code
// Save and link calls carry "Authorization: Bearer <account>.<secret>"; 401 without, with a
// wrong one, or with another account's. Errors are {"error": why}, and never hold a secret.
// Only the secrets' salted hashes are kept; the last CloudSaveStore::kVersionsKept versions are.
//
// Rate limits (over one: 429 with Retry-After, and the call changes nothing), see CloudLimits:
//   every call naming an account       60 a minute per account (wrong secrets count too)
//   POST /cloud/accounts               5 a minute per address, 60 a minute in all
//   POST /cloud/join                   5 a minute per address, 30 a minute in all
// While the store is out of reach (its database down) every call gets 503 and changes nothing.
// Each server process counts its own calls. A peer on loopback is taken for a reverse proxy on
// this machine, and the address it appended last to X-Forwarded-For for the caller's.
class CloudSaves {
 public:
  static constexpr std::size_t kMaxBodyBytes = 256 * 1024;
  static constexpr int kLinkMinutes = 10;

  using Limits = CloudLimits;

  // `clock` must outlive this; by default the machine's.
  explicit CloudSaves(std::unique_ptr<CloudSaveStore> store, const WallClock* clock = nullptr, Limits limits = {});
  ~CloudSaves();
  CloudSaves(const CloudSaves&) = delete;
  CloudSaves& operator=(const CloudSaves&) = delete;

  // Whether a request for this path (no query) is ours to answer.
  static bool Serves(std::string_view path);
  // Safe to call from several threads at once.
  HttpAnswer Handle(const HttpRequest& req);

 private:
  HttpAnswer Route(const HttpRequest& req);
  HttpAnswer NewAccount(const HttpRequest& req, const DateTime& now);
  HttpAnswer Join(const HttpRequest& req, const DateTime& now);
  HttpAnswer Download(const std::string& account);
  HttpAnswer Upload(const HttpRequest& req, const std::string& account, const DateTime& now);
  HttpAnswer NewLinkCode(const std::string& account, const DateTime& now);
  // The account the request proves it holds, or the refusal to send.
  std::optional<HttpAnswer> Authenticate(const HttpRequest& req, const DateTime& now, std::string& account);
  // A new device secret and the key kept for it.
  static std::pair<std::string, CloudDevice> NewDevice();

  std::unique_ptr<CloudSaveStore> _store;
  const WallClock& _clock;
  Limits _limits;
  RateLimiter _rates;
};

}  // namespace kindling
