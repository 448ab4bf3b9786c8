/*
 * Checks when the game asks whether the player likes it and wants to rate it, and what each answer
 * leaves behind. The fixture installs a configuration with a store address and an opener that
 * records addresses, then starts the game in play. Tests ask through the manager, press the
 * panel's buttons and read the panels from the reported state. Answers go into the settings store,
 * where they decide what a later question shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/address_opener.hpp"
#include "platform/services/services_config.hpp"
#include "running_game.hpp"
#include "bonus/vip_panel.hpp"
#include "services/rate_us_manager.hpp"

namespace kindling {
namespace {

struct RecordingOpener : AddressOpener {
  std::vector<std::string> opened;
  bool Open(std::string_view address) override {
    opened.emplace_back(address);
    return true;
  }
};

class RateUsManagerTest : public testing::RunningGame {
 protected:
  void SetUp() override {
    // Both pointers are set before the game starts and cleared in TearDown, because they refer to
    // members of this fixture.
    ServicesConfig::Current = &config;
    AddressOpener::Current = &opener;
    RunningGame::SetUp();
  }
  void TearDown() override {
    AddressOpener::Current = nullptr;
    ServicesConfig::Current = nullptr;
    RunningGame::TearDown();
  }
  void Ask() { RateUsManager::Instance->ShowLikeUsPanel(); }
  bool Shows(const char* panel) { return State("RateUsManager")[panel].get<bool>(); }

  ServicesConfig config = ServicesConfig::FromText(R"({"rating": {"storeAddress": "https://store.example/kindling"}})");
  RecordingOpener opener;
};

TEST_F(RateUsManagerTest, YesThenRateOpensTheStoreOnceAndNothingIsAskedAgain) {
  // Taken before the first answer, so that only the pulses added by this test are compared.
  const auto pulses = State("Haptics")["pulses"].get<std::uint64_t>();
  Ask();
  ASSERT_TRUE(Shows("likeGamePanel"));
  ASSERT_TRUE(Press("likeYesButton"));
  EXPECT_FALSE(Shows("likeGamePanel"));
  EXPECT_FALSE(Shows("rateUsPanel"));
  // The rating question follows the yes after a short delay, which this outlasts.
  Run("advance 1.05");
  ASSERT_TRUE(Shows("rateUsPanel"));
  ASSERT_TRUE(Press("rateNowButton"));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://store.example/kindling"}));
  EXPECT_EQ(app.Store().GetInt("IsGameAlreadyRated"), 1);
  EXPECT_EQ(State("Haptics")["pulses"].get<std::uint64_t>(), pulses + 2) << "a short pulse for each answer";
  Ask();
  EXPECT_FALSE(Shows("likeGamePanel"));
  EXPECT_FALSE(Shows("rateUsPanel"));
}

TEST_F(RateUsManagerTest, YesThenNotNowAsksForTheRatingAloneNextTime) {
  Ask();
  Press("likeYesButton");
  Run("advance 1.05");
  ASSERT_TRUE(Press("rateLaterButton"));
  EXPECT_FALSE(Shows("rateUsPanel"));
  Ask();
  // The yes was remembered, so only the rating is still open.
  EXPECT_FALSE(Shows("likeGamePanel"));
  EXPECT_TRUE(Shows("rateUsPanel"));
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(RateUsManagerTest, WithNoStoreAddressNothingIsAsked) {
  // An empty address, a missing address and a missing section all count as no store.
  for (const char* text : {R"({"rating": {"storeAddress": ""}})", R"({"rating": {}})", "{}"}) {
    SCOPED_TRACE(text);
    const ServicesConfig none = ServicesConfig::FromText(text);
    ServicesConfig::Current = &none;
    Ask();
    Run("advance 2");
    EXPECT_FALSE(Shows("likeGamePanel"));
    EXPECT_FALSE(Shows("rateUsPanel"));
  }
  // The loop's configuration is gone by now, so the pointer goes back to the fixture's own before
  // the game is torn down.
  ServicesConfig::Current = &config;
}

// Asked while another panel is up (the visitor's gift), the question waits until it closes.
TEST_F(RateUsManagerTest, TheQuestionWaitsForThePanelThatIsUp) {
  VipPanel::instance->OpenPanel();
  Ask();
  EXPECT_FALSE(Shows("likeGamePanel"));
  EXPECT_TRUE(State("VipPanel")["open"].get<bool>());
  ASSERT_TRUE(Press("vipClaimButton"));
  // One frame after the gift closes, the waiting question appears without being asked again.
  Run("frames 1");
  EXPECT_TRUE(Shows("likeGamePanel"));
}

TEST_F(RateUsManagerTest, NoMeansNeverAskedAgain) {
  Ask();
  ASSERT_TRUE(Press("likeNoButton"));
  EXPECT_EQ(app.Store().GetInt("NotShowAgain"), 1);
  // A no is stored apart from the like, which stays 0.
  EXPECT_EQ(app.Store().GetInt("IsGameAlreadyLiked"), 0);
  Ask();
  // Long enough for a delayed panel to show up, if one were coming.
  Run("advance 2");
  EXPECT_FALSE(Shows("likeGamePanel"));
  EXPECT_FALSE(Shows("rateUsPanel"));
}

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  for (const char* good : {"https://store.example/app?id=kindling", "http://127.0.0.1:8080/"}) {
    EXPECT_TRUE(IsWebAddress(good)) << good;
  }
  // Refused are other schemes, a missing host, a host starting with a hyphen, and a space, quote
  // or line break inside the address.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "http:///x", "-https://x",
                          "https://a b", "https://x\"y", "https://x\ny", "ftp://x", "HTTPS//x"}) {
    EXPECT_FALSE(IsWebAddress(bad)) << bad;
  }
}

}  // namespace
}  // namespace kindling
