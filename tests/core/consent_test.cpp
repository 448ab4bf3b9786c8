/*
 * Drives whole game starts with automation commands and checks where the player's privacy answer
 * ends up: in the stored preferences, in what the house network was told, and in the running or
 * frozen game clock. A scenario that needs the question starts from an empty store, while one that
 * needs a remembered answer goes through Restart. The address opener, the shipped pages' base and
 * the tracking authorisation are process-wide statics, so a test that replaces one puts it back
 * before it ends.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ads_game_fixture.hpp"
#include "platform/ads/tracking_authorisation.hpp"
#include "platform/log/log.hpp"
#include "platform/services/address_opener.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling::testing {
namespace {

using Consent = AdsGame;

// Both answers start the game, the network hears exactly that answer, and the next start
// remembers it without asking again.
TEST_F(Consent, AskedOnceBothAnswersPlayOnAndTheNetworkHearsExactlyTheAnswer) {
  for (const bool agree : {true, false}) {
    SCOPED_TRACE(agree ? "agree" : "decline");
    // The store and the Preferences in memory are both reset, since either could carry the first
    // round's answer into the second, and then no question would come up.
    app.Store().DeleteAll();
    Preferences::Instance() = Preferences{};
    Start();
    Run("wait-scene Startup");
    EXPECT_TRUE(Ads()["gdprChecking"].get<bool>());
    EXPECT_EQ(app.clock.TimeScale(), 0.0f);
    EXPECT_FALSE(House().HasUserConsent().has_value());  // nothing said before the answer
    Run("advance 5");
    EXPECT_EQ(app.scenes.ActiveName(), "Startup");  // the game waits for the answer
    // Behind the question: the game's name above it, its picture below it, not a blank page.
    const nlohmann::json question = Run("locate consentWindow");
    const nlohmann::json art = Run("locate titleArt");
    for (const char* above : {"titleName", "titleTagline"}) {
      const nlohmann::json label = Run(std::string("locate ") + above);
      EXPECT_LT(label["y"].get<double>() + label["h"].get<double>(), question["y"].get<double>()) << label << question;
    }
    // Only half the picture's height is added, so its top may reach under the window. With a
    // window from 300 to 500, a picture at 450 that is 120 high passes, because 450 + 60 = 510.
    EXPECT_GT(art["y"].get<double>() + art["h"].get<double>() / 2, question["y"].get<double>() + question["h"].get<double>())
        << art << question;

    Run(agree ? "press agreeButton" : "press declineButton");
    EXPECT_EQ(app.clock.TimeScale(), 1.0f);
    Run("wait-scene GamePlay 20");
    // An unset optional does not equal one holding false, so a decline must really have been
    // reported. Do-not-sell is the opposite value: agreeing gives true and false, declining false
    // and true.
    EXPECT_EQ(House().HasUserConsent(), std::optional<bool>(agree));
    EXPECT_EQ(House().DoNotSell(), std::optional<bool>(!agree));
    EXPECT_FALSE(automation.State("HouseAds")["HouseAds"]["personalised"].get<bool>() != agree);
    EXPECT_EQ(Ads()["consent"], agree ? "agreed" : "declined");

    Restart();
    Run("wait-scene GamePlay 20");  // not asked again
    EXPECT_EQ(House().HasUserConsent(), std::optional<bool>(agree));
    EXPECT_EQ(House().DoNotSell(), std::optional<bool>(!agree));
    app.scenes.UnloadAll();
  }
}

// Keeps each address as its own string, because the view need not outlive the call, and returns
// true so the caller sees a successful opening.
struct RecordingOpener : AddressOpener {
  std::vector<std::string> opened;
  bool Open(std::string_view address) override {
    opened.emplace_back(address);
    return true;
  }
};

// The shipped configuration names our own page, which is wherever the game's pages are: beside
// the page in the browser, in the assets folder beside the window.
TEST_F(Consent, ThePrivacyButtonOpensTheShippedPrivacyPage) {
  std::ifstream shipped(std::string(KINDLING_ASSETS_DIR) + "/config/services.json");
  const std::string url = nlohmann::json::parse(shipped)["ads"]["privacyPolicyUrl"];
  ASSERT_TRUE(std::filesystem::is_regular_file(std::string(KINDLING_ASSETS_DIR) + "/" + url)) << url;
  RecordingOpener opener;
  AddressOpener::Current = &opener;
  // One base is a web address, the other a local folder with a space in its path. FileAddress
  // leaves off the final slash, and the page name is appended directly, so the slash is added
  // here.
  for (const std::string& pages : {std::string("https://game.example/play/"), FileAddress("/opt/my games/kindling/assets") + "/"}) {
    AddressOpener::shippedPages = pages;
    app.Store().DeleteAll();
    Preferences::Instance() = Preferences{};
    Start(nlohmann::json{{"privacyPolicyUrl", url}}.dump());
    Run("wait-scene Startup");
    Run("press privacyButton");
    ASSERT_FALSE(opener.opened.empty());
    EXPECT_EQ(opener.opened.back(), pages + "privacy.html");
    app.scenes.UnloadAll();
  }
  EXPECT_EQ(opener.opened.back(), "file:///opt/my%20games/kindling/assets/privacy.html");
  EXPECT_TRUE(IsFileAddress(opener.opened.back()));
  // Current holds a plain pointer to the local opener, so it is cleared before that object goes
  // out of scope.
  AddressOpener::shippedPages.clear();
  AddressOpener::Current = nullptr;
}

TEST(ConfiguredAddress, AWebAddressAsItIsAPlainNameAmongTheShippedPagesNothingElse) {
  AddressOpener::shippedPages = "https://game.example/";
  EXPECT_EQ(ConfiguredAddress("https://other.example/p"), "https://other.example/p");
  EXPECT_EQ(ConfiguredAddress("privacy.html"), "https://game.example/privacy.html");
  // A step up, a folder, a leading dot, a query, another scheme or a space each turns the name
  // down, and the result is an empty address.
  for (const char* refused : {"", "../secret.html", "pages/privacy.html", ".hidden", "privacy.html?x", "javascript:alert(1)", "Privacy Page.html"}) {
    EXPECT_EQ(ConfiguredAddress(refused), "") << refused;
  }
  AddressOpener::shippedPages.clear();
  EXPECT_EQ(ConfiguredAddress("privacy.html"), "");
  // Parent steps and raw spaces disqualify a file address; the same kind of path with %20 for the
  // space is accepted in the test above.
  EXPECT_FALSE(IsFileAddress("file:///opt/a/../../etc/passwd"));
  EXPECT_FALSE(IsFileAddress("file:///opt/a b"));
}

// Where the network says no question applies, none is asked and no consent is claimed.
TEST_F(Consent, WhereNoQuestionAppliesNothingIsClaimed) {
  for (const char* dialog : {"doesNotApply", "unknown"}) {
    SCOPED_TRACE(dialog);
    app.Store().DeleteAll();
    Preferences::Instance() = Preferences{};
    Start(std::string(R"({"house": {"consentDialog": ")") + dialog + R"("}})");
    Run("wait-scene GamePlay 20");
    // Both values stay unset rather than false: the network hears neither a yes nor a no.
    EXPECT_FALSE(House().HasUserConsent().has_value());
    EXPECT_FALSE(House().DoNotSell().has_value());
    EXPECT_EQ(Ads()["consent"], "not asked");
    EXPECT_EQ(Preferences::Instance().gdpr_accepted, 0);
    app.scenes.UnloadAll();
  }
}

TEST_F(Consent, TheSettingsPanelChangesTheAnswerAndTellsTheNetworkAtOnce) {
  Start();
  Run("wait-scene Startup");
  Run("press agreeButton");
  Run("wait-scene GamePlay 20");
  GamePlayGui::instance->SettingOpen();
  Run("press settingsMoreButton");
  Run("frames 1");
  EXPECT_EQ(automation.State("ConsentSetting")["ConsentSetting"]["caption"], "ON");
  // Each press flips the answer given at the start, first to declined, then back to agreed. The
  // network is checked straight after the press, with no command to advance time in between.
  Run("press adsConsentButton");
  EXPECT_EQ(House().HasUserConsent(), std::optional<bool>(false));
  EXPECT_EQ(House().DoNotSell(), std::optional<bool>(true));
  EXPECT_EQ(automation.State("ConsentSetting")["ConsentSetting"]["caption"], "OFF");
  EXPECT_EQ(app.clock.TimeScale(), 1.0f);  // a change of mind does not freeze the game
  Run("press adsConsentButton");
  EXPECT_EQ(House().HasUserConsent(), std::optional<bool>(true));
  Restart();
  Run("wait-scene GamePlay 20");
  EXPECT_EQ(House().HasUserConsent(), std::optional<bool>(true));
}

class DeniedTracking : public TrackingAuthorisation {
 public:
  // Answers inside the call, so the status is known before Request returns.
  void Request(std::function<void(TrackingStatus)> done) override { done(TrackingStatus::Denied); }
};

TEST_F(Consent, TrackingDeniedShortensTheInterstitialGapAndNoRequestAnswersNotApplicable) {
  // Emptied first, so the status line found below must come from this start.
  Log::Clear();
  StartPlaying();
  EXPECT_TRUE(Log::Contains("AuthorizationStatus: NOT_APPLICABLE"));
  EXPECT_EQ(Preferences::Instance().interstitial_frequency, 90);
  app.scenes.UnloadAll();

  DeniedTracking denied;
  // Set before Restart because the request is made on the way to the level, and taken away once
  // the level is up. The denial brings the stored gap from 90 down to 15.
  TrackingAuthorisation::Current = &denied;
  Restart();
  Run("wait-scene GamePlay 20");
  TrackingAuthorisation::Current = nullptr;
  EXPECT_TRUE(Log::Contains("AuthorizationStatus: DENIED"));
  EXPECT_EQ(Preferences::Instance().interstitial_frequency, 15);
}

}  // namespace
}  // namespace kindling::testing
