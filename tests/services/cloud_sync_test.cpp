#include "services/cloud_sync.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_cloud.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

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
    addresses.baseUrl = kFakeCloudBase;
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

  // A cloud that lost what this device was based on (a fresh server) is given the progress again.
  cloud.version = 0;
  cloud.save.clear();
  a.Play(4, 30);
  EXPECT_EQ(Sync(a), CloudSync::Outcome::Uploaded);
  EXPECT_EQ(cloud.version, 1);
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
  // Switched off and on by the player, it starts a new account with this device's progress.
  b.cloud.Disable();
  EXPECT_EQ(Run(b, [](CloudSync& c) { c.Enable({}); }), CloudSync::Outcome::Uploaded);
  EXPECT_NE(b.store.GetString(CloudSync::kAccountKey), a.store.GetString(CloudSync::kAccountKey));
  EXPECT_EQ(b.Level(), 5);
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
