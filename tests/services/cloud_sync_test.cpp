#include "services/cloud_sync.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/net/fake_http_client.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

constexpr const char* kBase = "http://cloud.test";

// The cloud's side of the protocol, as small as it can be: accounts with one secret per device,
// the newest save with its version, and one-use link codes.
struct FakeCloud {
  std::map<std::string, std::vector<std::string>> secrets;  // account -> devices' secrets
  std::string account;
  int version = 0;
  std::string save;
  std::map<std::string, std::string> links;  // code -> account
  int made = 0;
  bool offline = false;

  HttpResponse Answer(const FakeHttpClient::Request& r) {
    if (offline) return {0, "", "refused", ""};
    const std::string path = r.url.substr(std::string(kBase).size());
    if (r.method == "POST" && path == "/cloud/accounts") return Device(NewAccount());
    if (r.method == "POST" && path == "/cloud/join") {
      const std::string code = nlohmann::json::parse(r.body).at("code");
      if (!links.contains(code)) return {403, R"({"error":"no such code"})", "", ""};
      const std::string joined = links[code];
      links.erase(code);
      return Device(joined);
    }
    if (!Authorised(r.authorization)) return {401, R"({"error":"who?"})", "", ""};
    if (r.method == "POST" && path == "/cloud/link") {
      const std::string code = "ABCD-EF" + std::to_string(23 + made++);
      links[code] = account;
      return {201, nlohmann::json{{"code", code}, {"expiresAt", "2027-01-04T02:10:00.0000000+00:00"}}.dump(), "", ""};
    }
    if (r.method == "GET" && path == "/cloud/save") return version == 0 ? HttpResponse{404, R"({"version":0})", "", ""} : Current(200);
    if (r.method == "PUT" && path == "/cloud/save") {
      const nlohmann::json body = nlohmann::json::parse(r.body);
      if (body.at("baseVersion") != version) return Current(409);
      if (!SaveCode::Decode(body.at("save").get<std::string>()).Good()) return {400, R"({"error":"bad save"})", "", ""};
      save = body.at("save");
      return {200, nlohmann::json{{"version", ++version}}.dump(), "", ""};
    }
    return {404, "{}", "", ""};
  }

  std::string NewAccount() {
    account = "0123456789abcdef0123456789abcde" + std::to_string(made++ % 10);
    return account;
  }
  HttpResponse Device(const std::string& id) {
    std::string secret(43, 'a' + static_cast<char>(secrets[id].size()));
    secrets[id].push_back(secret);
    return {201, nlohmann::json{{"account", id}, {"secret", secret}}.dump(), "", ""};
  }
  bool Authorised(const std::string& header) const {
    for (const auto& [id, list] : secrets) {
      for (const std::string& s : list) {
        if (header == "Bearer " + id + "." + s) return true;
      }
    }
    return false;
  }
  HttpResponse Current(int status) const {
    return {status, nlohmann::json{{"version", version}, {"save", save}, {"savedAt", "2027-01-04T02:00:00.0000000+00:00"}}.dump(), "", ""};
  }
};

// One device: its store and its cloud bookkeeping, replacing progress as the shell does.
struct Device {
  MemorySettingsStore store;
  CloudSync cloud;

  explicit Device(const ServiceAddresses& addresses)
      : cloud(store, addresses, [this](const SaveCode::Progress& p, std::string& problem) {
          return SaveBackups::BackUpAndReplace(store, p, Now(), problem);
        }, [] { return Now(); }) {}

  static DateTime Now() { return DateTime::FromUnixTime(1'799'000'000, 0); }

  void Play(int level, double money) {
    store.SetInt("CurrentLevel", level);
    store.SetString("TotalMoney", Money(money, MoneyPrefix::EMPTY).ToJson());
    store.SetString("StatisticsMoneyEarned", Money(money, MoneyPrefix::EMPTY).ToJson());
    store.Save();
  }
  int Level() const { return store.GetInt("CurrentLevel"); }
};

class CloudSyncTest : public ::testing::Test {
 protected:
  CloudSyncTest() {
    http.answer = [this](const FakeHttpClient::Request& r) { return cloud.Answer(r); };
  }
  static ServiceAddresses Addresses() {
    ServiceAddresses addresses;
    addresses.baseUrl = kBase;
    return addresses;
  }

  // Runs a call to its end, as the frames would.
  CloudSync::Outcome Run(Device& device, const std::function<void(CloudSync&)>& call) {
    call(device.cloud);
    for (int frame = 0; frame < 20 && device.cloud.Busy(); ++frame) http.Poll();
    EXPECT_FALSE(device.cloud.Busy());
    return device.cloud.LastOutcome();
  }
  CloudSync::Outcome Sync(Device& d) { return Run(d, [](CloudSync& c) { c.Sync({}); }); }

  // A and B share an account; A's progress (level 4) is the cloud's version 1, B holds it too.
  void Linked() {
    a.Play(4, 500);
    ASSERT_EQ(Run(a, [](CloudSync& c) { c.Enable({}); }), CloudSync::Outcome::Uploaded);
    ASSERT_EQ(Run(a, [](CloudSync& c) { c.Link({}); }), CloudSync::Outcome::Linked);
    used = a.cloud.LinkCode();
    ASSERT_EQ(Run(b, [&](CloudSync& c) { c.Join(used, {}); }), CloudSync::Outcome::Downloaded);
  }

  FakeCloud cloud;
  FakeHttpClient http;
  std::string used;  // the link code B joined with
  ServiceAddresses addresses = Addresses();
  Device a{addresses};
  Device b{addresses};
};

TEST_F(CloudSyncTest, AJoinedDeviceGetsTheProgressAndEachKeepsItsOwnSecretToItself) {
  Linked();
  EXPECT_EQ(b.Level(), 4);
  EXPECT_EQ(b.cloud.BaseVersion(), 1);
  EXPECT_FALSE(b.cloud.LocalChanged());
  EXPECT_EQ(a.store.GetString(CloudSync::kAccountKey), b.store.GetString(CloudSync::kAccountKey));
  EXPECT_NE(a.store.GetString(CloudSync::kSecretKey), b.store.GetString(CloudSync::kSecretKey));

  // Neither the upload, nor a save code, nor a backup carries a secret or the account.
  for (const FakeHttpClient::Request& r : http.requests) {
    for (const Device* d : {&a, &b}) EXPECT_EQ(r.body.find(d->store.GetString(CloudSync::kSecretKey)), std::string::npos) << r.url;
  }
  const std::string code = SaveCode::Encode(SaveCode::ProgressOf(b.store));
  for (const auto& [key, value] : SaveCode::Decode(code).progress) EXPECT_FALSE(key.starts_with("Cloud")) << key;
  for (const SaveBackups::Listed& backup : SaveBackups::List(b.store)) {
    for (const auto& [key, value] : backup.read.progress) EXPECT_FALSE(key.starts_with("Cloud")) << key;
  }
  nlohmann::json described;
  b.cloud.Describe(described);
  EXPECT_EQ(described.dump().find(b.store.GetString(CloudSync::kSecretKey)), std::string::npos);
  EXPECT_EQ(described["account"], "01234567\u2026");

  // Progress on B reaches A on A's next sync; a sync with nothing new changes nothing.
  b.Play(6, 900);
  EXPECT_TRUE(b.cloud.LocalChanged());
  EXPECT_EQ(Sync(b), CloudSync::Outcome::Uploaded);
  EXPECT_EQ(Sync(a), CloudSync::Outcome::Downloaded);
  EXPECT_EQ(a.Level(), 6);
  EXPECT_EQ(Sync(a), CloudSync::Outcome::UpToDate);
  EXPECT_EQ(cloud.version, 2);
}

TEST_F(CloudSyncTest, ChangesOnBothSidesWaitForThePlayersChoiceAndTheChoiceHolds) {
  Linked();
  a.Play(7, 1000);
  b.Play(5, 2000);
  ASSERT_EQ(Sync(a), CloudSync::Outcome::Uploaded);
  ASSERT_EQ(Sync(b), CloudSync::Outcome::Conflict);
  // Nothing was overwritten: B keeps its own, the cloud A's.
  EXPECT_EQ(b.Level(), 5);
  EXPECT_EQ(cloud.version, 2);
  ASSERT_TRUE(b.cloud.Conflict());
  EXPECT_EQ(b.cloud.Conflict()->side.level, 7);
  EXPECT_EQ(b.cloud.LocalSide().level, 5);
  // Asked again, it is the same question, not a quiet answer.
  EXPECT_EQ(Sync(b), CloudSync::Outcome::Conflict);

  EXPECT_EQ(Run(b, [](CloudSync& c) { c.Keep(true, {}); }), CloudSync::Outcome::Uploaded);
  EXPECT_EQ(cloud.version, 3);
  EXPECT_EQ(Sync(a), CloudSync::Outcome::Downloaded);
  EXPECT_EQ(a.Level(), 5);

  // Keeping the cloud's puts it in place as a restore does: the device's own is backup 1.
  a.Play(8, 100);
  b.Play(9, 100);
  ASSERT_EQ(Sync(a), CloudSync::Outcome::Uploaded);
  ASSERT_EQ(Sync(b), CloudSync::Outcome::Conflict);
  EXPECT_EQ(Run(b, [](CloudSync& c) { c.Keep(false, {}); }), CloudSync::Outcome::Downloaded);
  EXPECT_EQ(b.Level(), 8);
  EXPECT_EQ(SaveBackups::List(b.store).at(0).level, 9);
  EXPECT_TRUE(SaveBackups::IsChosen(b.store));
  EXPECT_EQ(Sync(b), CloudSync::Outcome::UpToDate);
}

TEST_F(CloudSyncTest, OfflineTheGamePlaysOnAndTheChangeGoesUpLater) {
  a.Play(2, 10);
  cloud.offline = true;
  EXPECT_EQ(Run(a, [](CloudSync& c) { c.Enable({}); }), CloudSync::Outcome::Offline);
  EXPECT_TRUE(a.cloud.On());
  a.Play(3, 20);
  EXPECT_EQ(Sync(a), CloudSync::Outcome::Offline);
  cloud.offline = false;
  EXPECT_EQ(Sync(a), CloudSync::Outcome::Uploaded) << a.cloud.Problem();  // the account is asked for, then the upload
  EXPECT_EQ(SaveCode::Decode(cloud.save).progress.size(), SaveCode::ProgressOf(a.store).size());
  EXPECT_FALSE(a.cloud.LocalChanged());
}

TEST_F(CloudSyncTest, RefusalsChangeNothingOnTheDevice) {
  Linked();
  // A used link code, and texts that are no link code at all, are refused without a change.
  for (const std::string& code : {used, std::string(), std::string("ABCD-EF2"), std::string("ABCD-EF2I")}) {
    const std::string account = b.store.GetString(CloudSync::kAccountKey);
    EXPECT_EQ(Run(b, [&](CloudSync& c) { c.Join(code, {}); }), CloudSync::Outcome::Refused) << code;
    EXPECT_EQ(b.store.GetString(CloudSync::kAccountKey), account);
    EXPECT_EQ(b.Level(), 4);
  }
  // A device whose secret the cloud no longer knows keeps its progress and says so.
  b.store.SetString(CloudSync::kSecretKey, std::string(43, 'z'));
  b.Play(5, 10);
  EXPECT_EQ(Sync(b), CloudSync::Outcome::Refused);
  EXPECT_EQ(b.Level(), 5);
  EXPECT_TRUE(b.cloud.LocalChanged());
  EXPECT_EQ(cloud.version, 1);
}

TEST(CloudLinkCode, IsReadAsThePlayerMayTypeIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCD-EF23", "ABCD-EF23"}, {"abcdef23", "ABCD-EF23"}, {" ab cd-ef 23 ", "ABCD-EF23"},
      {"ABCD-EF2", ""},           {"ABCD-EF234", ""},        {"ABCD-EF2O", ""},  // O and 0, I and 1 are not used
      {"ABCD-EF21", ""},          {"", ""},
  };
  for (const auto& [typed, read] : cases) EXPECT_EQ(CloudSync::NormalLinkCode(typed), read) << typed;
}

}  // namespace
}  // namespace kindling
