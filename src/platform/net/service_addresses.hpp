#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/http_client.hpp"

namespace kindling {

// Where the game's own services live: one base address and the path of each service under it
// (the "services" section of the services configuration). An empty base address means offline.
struct ServiceAddresses {
  std::string baseUrl;
  std::string abPath = "/ab.json";
  std::string remotePath = "/remote.json";
  std::string eventsPath = "/events";
  int timeoutMs = 3000;

  // A base address given for this run (`--services URL`, `?services=URL`) in place of the
  // configuration's; empty text means offline.
  static inline std::optional<std::string> baseUrlOverride;

  // The installed configuration's section with the run's override; anything unusable is logged
  // and left at its default.
  static ServiceAddresses Current();
  static ServiceAddresses FromSection(const nlohmann::json& section);

  bool Offline() const { return baseUrl.empty(); }
  std::string Url(const std::string& path) const { return baseUrl + path; }
  HttpLimits Limits() const {
    HttpLimits limits;
    limits.timeoutMs = timeoutMs;
    return limits;
  }
};

}  // namespace kindling
