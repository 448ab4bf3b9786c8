/*
 * Plays the whole game against an in-memory cloud and checks when progress is uploaded and what
 * the player meets when both sides have changed. The fixture sends the game's web requests to
 * FakeCloud, which keeps the save and its version, while the HTTP fake records each request for
 * counting. The tests press buttons and advance game time, then compare the reported state, the
 * recorded requests and the cloud's version. The address override has to be in place before the
 * base SetUp starts the game.
 */
#include "services/cloud_save.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/save_backup.hpp"
#include "fake_cloud.hpp"
#include "platform/log/log.hpp"
#include "platform/net/service_addresses.hpp"
#include "running_game.hpp"

namespace kindling {
namespace {

// The shipped game with a cloud that answers at once.
class CloudSaveGame : public testing::RunningGame {
 protected:
  void SetUp() override {
    http.answer = [this](const FakeHttpClient::Request& r) {
      // Requests for other services get a plain 404, so they neither reach the cloud's bookkeeping
      // nor fail the test.
      if (!r.url.starts_with(std::string(kFakeCloudBase) + "/cloud/")) return HttpResponse{404, "{}", "", ""};
      return cloud.Answer(r);
    };
    ServiceAddresses::baseUrlOverride = kFakeCloudBase;
    RunningGame::SetUp();
  }
  void TearDown() override {
    ServiceAddresses::baseUrlOverride.reset();
    RunningGame::TearDown();
  }

  std::size_t Puts() const { return http.Count("PUT"); }
  std::size_t Calls(const std::string& path) const {
    std::size_t n = 0;
    // Adds 1 for an exact match of the whole URL; a query string would make it a different call.
    for (const FakeHttpClient::Request& r : http.requests) n += r.url == kFakeCloudBase + path;
    return n;
  }
  std::size_t CloudCalls() const {
    std::size_t n = 0;
    // Matches the path on whatever host, so a cloud call that missed the override would be counted
    // too.
    for (const FakeHttpClient::Request& r : http.requests) n += r.url.find("/cloud/") != std::string::npos;
    return n;
  }
  void SwitchOn() {
    ASSERT_TRUE(Press("settingButton"));
    Run("advance 1");
    ASSERT_TRUE(Press("settingsMoreButton"));
    Run("advance 1");
    ASSERT_TRUE(Press("cloudSaveSwitch"));
    Run("advance 1");
  }

  FakeCloud cloud;
  FakeHttpClient http;
};

TEST_F(CloudSaveGame, OnlyThePlayerSwitchesItOnThenItUploadsAtMostOnceAMinuteAndOnPause) {
  // Ninety seconds outlast the one-minute upload interval, so silence here means the feature is
  // off, not merely waiting.
  Run("advance 90");
  EXPECT_EQ(CloudCalls(), 0u);
  EXPECT_FALSE(State("CloudSave")["on"]);

  SwitchOn();
  EXPECT_EQ(Calls("/cloud/accounts"), 1u);
  EXPECT_EQ(Puts(), 1u);              // the progress so far
  nlohmann::json state = State("CloudSave");
  EXPECT_TRUE(state["on"]);
  EXPECT_EQ(state["baseVersion"], 1);

  // Saves every few seconds; one upload a minute.
  Run("advance 40");
  // About 41 seconds have passed since the first upload, counting the one in SwitchOn; 25 more
  // make 66 and let the second through.
  EXPECT_EQ(Puts(), 1u);
  Run("advance 25");
  EXPECT_EQ(Puts(), 2u);
  Run("pause");
  // The pause uploads at once, though the second upload is only seconds old.
  EXPECT_EQ(Puts(), 3u);
  Run("resume");
  EXPECT_EQ(cloud.version, 3);

  // Offline, the game plays on and the change goes up once it can.
  cloud.offline = true;
  Run("advance 65");
  state = State("CloudSave");
  EXPECT_EQ(state["outcome"], "offline");
  EXPECT_TRUE(state["pendingUpload"]);
  cloud.offline = false;
  Run("advance 65");
  EXPECT_EQ(State("CloudSave")["outcome"], "uploaded");
  // Failed attempts left the version at 3, so a single accepted upload makes it 4.
  EXPECT_EQ(cloud.version, 4);

  // The secret is in no state, no log line and no upload.
  const std::string secret = app.Store().GetString(CloudSync::kSecretKey);
  ASSERT_FALSE(secret.empty());
  const nlohmann::json everything = Run("state");
  EXPECT_EQ(everything["store"][CloudSync::kSecretKey], "(kept)");
  EXPECT_EQ(everything.dump().find(secret), std::string::npos);
  EXPECT_FALSE(Log::Contains(secret));
  // Only bodies are searched, because the authorization header does carry the secret.
  for (const FakeHttpClient::Request& r : http.requests) EXPECT_EQ(r.body.find(secret), std::string::npos);
}

TEST_F(CloudSaveGame, WhenBothChangedThePlayerSeesBothAndTheCloudsChoiceReplacesAsARestoreDoes) {
  SwitchOn();
  Run("advance 5");
  // Another device of the account played further meanwhile.
  SaveCode::Progress other = SaveCode::ProgressOf(app.Store());
  for (auto& [key, value] : other) {
    if (key == "CurrentLevel") value = 9;
  }
  cloud.save = SaveCode::Encode(other);
  // The version moves from 1 to 2 while the device is still based on 1, which is what makes this a
  // conflict.
  ++cloud.version;

  Run("advance 65");
  // The question waits its turn behind the settings the player has open.
  EXPECT_EQ(State("ModalPanels")["shows"], "settingPanel");
  ASSERT_TRUE(Press("settingPanelCloseButton"));
  Run("advance 1");
  EXPECT_EQ(State("ModalPanels")["shows"], "cloudConflictPanel");
  const nlohmann::json panel = State("CloudConflictPanel");
  EXPECT_NE(panel["cloud"].get<std::string>().find("LVL. 9"), std::string::npos) << panel;
  EXPECT_NE(panel["local"].get<std::string>().find("This device"), std::string::npos);
  const int uploaded = cloud.version;
  EXPECT_EQ(app.Store().GetInt("CurrentLevel"), 0);  // nothing overwritten while asked

  ASSERT_TRUE(Press("cloudKeepCloudButton"));
  Run("advance 1");
  ASSERT_TRUE(Run("wait-scene GamePlay 20").is_null());
  Run("advance 1");
  EXPECT_EQ(app.Store().GetInt("CurrentLevel"), 9);
  EXPECT_EQ(SaveBackups::List(app.Store()).at(0).level, 0);  // this device's own is backup 1
  EXPECT_TRUE(SaveBackups::IsChosen(app.Store()));
  EXPECT_EQ(cloud.version, uploaded);
  // The device is now based on the version it took, so the same question does not come up again.
  EXPECT_EQ(State("CloudSave")["baseVersion"], uploaded);
}

}  // namespace
}  // namespace kindling
