/*
 * Plays the cloud's part from memory, so that sync code can be tested without a network. A request
 * passes the offline switch first, then the two calls a device makes before it has a secret, and
 * after that it must carry a known secret to link, read or write. A write counts only if it names
 * the version now stored, which is how two devices' changes are told apart. Tests also set the
 * version, save and offline fields directly to stage a situation.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/net/fake_http_client.hpp"
#include "core/save_code.hpp"

namespace kindling {

inline constexpr const char* kFakeCloudBase = "http://cloud.test";

// For tests: the cloud's side of the protocol, as small as it can be: accounts with one secret per
// device, each account's newest save with its version (`version` and `save` are the first
// account's), and one-use link codes.
struct FakeCloud {
  struct Slot {
    int version = 0;
    std::string save;
  };
  std::map<std::string, std::vector<std::string>> secrets;  // account -> devices' secrets
  std::string first;  // the first account made
  int version = 0;
  std::string save;
  // Accounts after the first; looking one up creates it at version 0.
  std::map<std::string, Slot> others;
  std::map<std::string, std::string> links;  // code -> account
  // Counts accounts and link codes together: the first account takes 0, so a link code made next
  // ends in 24.
  int made = 0;
  bool offline = false;

  HttpResponse Answer(const FakeHttpClient::Request& r) {
    // Status 0 means no HTTP answer came, and returning here leaves the stored state untouched.
    if (offline) return {0, "", "refused", ""};
    const std::string path = r.url.substr(std::string(kFakeCloudBase).size());
    if (r.method == "POST" && path == "/cloud/accounts") return Device(NewAccount());
    if (r.method == "POST" && path == "/cloud/join") {
      const std::string code = nlohmann::json::parse(r.body).at("code");
      if (!links.contains(code)) return {403, R"({"error":"no such code"})", "", ""};
      const std::string joined = links[code];
      // Erased on first use, so a second join with the same code gets the 403 above.
      links.erase(code);
      return Device(joined);
    }
    const std::string account = Caller(r.authorization);
    if (account.empty()) return {401, R"({"error":"who?"})", "", ""};
    // These are references, so a PUT below writes straight into the caller's own account.
    int& version = account == first ? this->version : others[account].version;
    std::string& save = account == first ? this->save : others[account].save;
    if (r.method == "POST" && path == "/cloud/link") {
      const std::string code = "ABCD-EF" + std::to_string(23 + made++);
      links[code] = account;
      return {201, nlohmann::json{{"code", code}, {"expiresAt", "2027-01-04T02:10:00.0000000+00:00"}}.dump(), "", ""};
    }
    if (r.method == "GET" && path == "/cloud/save") return version == 0 ? HttpResponse{404, R"({"version":0})", "", ""} : Current(200, version, save);
    if (r.method == "PUT" && path == "/cloud/save") {
      const nlohmann::json body = nlohmann::json::parse(r.body);
      // A device based on 1 while the cloud is at 2 gets 409 with version 2 and its save, and
      // nothing is stored.
      if (body.at("baseVersion") != version) return Current(409, version, save);
      if (!SaveCode::Decode(body.at("save").get<std::string>()).Good()) return {400, R"({"error":"bad save"})", "", ""};
      save = body.at("save");
      return {200, nlohmann::json{{"version", ++version}}.dump(), "", ""};
    }
    return {404, "{}", "", ""};
  }

  std::string NewAccount() {
    const std::string id = "0123456789abcdef0123456789abcde" + std::to_string(made++ % 10);
    if (first.empty()) first = id;
    return id;
  }
  HttpResponse Device(const std::string& id) {
    // The letter follows the number of devices already in the account: 43 times 'a' for the first,
    // 'b' for the second.
    std::string secret(43, 'a' + static_cast<char>(secrets[id].size()));
    secrets[id].push_back(secret);
    return {201, nlohmann::json{{"account", id}, {"secret", secret}}.dump(), "", ""};
  }
  // The account whose device's secret the header carries; empty when none.
  std::string Caller(const std::string& header) const {
    for (const auto& [id, list] : secrets) {
      for (const std::string& s : list) {
        // The id is compared too, since the first devices of two accounts have the same secret.
        if (header == "Bearer " + id + "." + s) return id;
      }
    }
    return {};
  }
  static HttpResponse Current(int status, int version, const std::string& save) {
    return {status, nlohmann::json{{"version", version}, {"save", save}, {"savedAt", "2027-01-04T02:00:00.0000000+00:00"}}.dump(), "", ""};
  }
};

}  // namespace kindling
