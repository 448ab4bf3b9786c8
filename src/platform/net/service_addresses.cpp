/*
 * Builds the addresses and time limit of the game's services from a JSON section, checking each
 * field by itself so one bad entry does not spoil the others. A rejected base address becomes
 * empty, which Offline() reports, while a rejected path or timeout keeps the struct's default.
 * Current() applies the run's override last.
 */
#include "platform/net/service_addresses.hpp"

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/net/http_url.hpp"
#include "platform/services/services_config.hpp"

namespace kindling {
namespace {

constexpr int kMaxTimeoutMs = 60000;

// A base address is an http(s) address without a trailing slash; anything else means offline.
std::string CheckedBase(std::string url, const char* origin) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  // Empty text is a plain choice to be offline, so it returns before the warning; a lone "/" ends
  // up here too.
  if (url.empty()) return url;
  const std::optional<HttpUrl> parsed = ParseHttpUrl(url);
  // Url() appends a path to the base, so a query here would swallow it: "?a=1" plus "/events" is
  // all query.
  if (!parsed || url.find_first_of("?#") != std::string::npos) {
    Log::Warning(std::string("services: base address from ") + origin + " is not an http(s) address, staying offline: " + url);
    return {};
  }
  return url;
}

void ReadPath(const nlohmann::json& section, const char* name, std::string& out) {
  auto found = section.find(name);
  if (found == section.end()) return;
  // The made-up host completes an address, so ParseHttpUrl can judge the path.
  if (!found->is_string() || !found->get_ref<const std::string&>().starts_with('/') ||
      !ParseHttpUrl("http://h" + found->get<std::string>())) {
    Log::Warning(std::string("services: ") + name + " must be a path starting with /, using " + out);
    return;
  }
  out = found->get<std::string>();
}

}  // namespace

ServiceAddresses ServiceAddresses::FromSection(const nlohmann::json& section) {
  ServiceAddresses out;
  if (auto base = section.find("baseUrl"); base != section.end()) {
    if (base->is_string()) {
      out.baseUrl = CheckedBase(base->get<std::string>(), "the configuration");
    } else {
      Log::Warning("services: baseUrl must be text, staying offline");
    }
  }
  ReadPath(section, "abPath", out.abPath);
  ReadPath(section, "remotePath", out.remotePath);
  ReadPath(section, "eventsPath", out.eventsPath);
  if (auto timeout = section.find("timeoutMs"); timeout != section.end()) {
    if (timeout->is_number_integer() && timeout->get<long long>() >= 1 && timeout->get<long long>() <= kMaxTimeoutMs) {
      out.timeoutMs = timeout->get<int>();
    } else {
      Log::Warning("services: timeoutMs must be a whole number from 1 to 60000, using " + std::to_string(out.timeoutMs));
    }
  }
  return out;
}

ServiceAddresses ServiceAddresses::Current() {
  ServiceAddresses out = FromSection(ServicesConfig::CurrentSection("services"));
  // An unusable override means offline; it does not fall back to the configured base.
  if (baseUrlOverride) out.baseUrl = CheckedBase(*baseUrlOverride, "this run");
  return out;
}

}  // namespace kindling
