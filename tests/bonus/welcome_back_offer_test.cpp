#include <cstdlib>
#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

// One average price (500 at the start) per 5 minutes away.
constexpr double kPerMinute = 500.0 / 5.0;

double Offered(const CliGameRuns::Run& run) { return run.Field("OfflineBonusManager", "offlineMoney").get<double>(); }
double Money(const CliGameRuns::Run& run) { return run.Field("GameManager", "totalMoney")["full"].get<double>(); }

using WelcomeBackOffer = CliGameRuns;

// Ten minutes away, then the welcome-back panel left in each way a player may leave it, and the
// game started again at the moment it was left: what was on offer is owed once, no less and
// no more, whether it is still on offer or was taken.
TEST_F(WelcomeBackOffer, AnOfferLeftOpenComesBackWholeAndATakenOneIsPaidOnce) {
  const struct {
    const char* name;
    const char* script;      // from the panel showing on
    double offeredAtLeaving;  // minutes' worth on offer when the game was left
    bool taken;
  } cases[] = {
      {"quit with the panel open", "quit\n", 10, false},
      // Coming back, the window is told both that it runs again and that it has the focus.
      {"twenty minutes in the background with it open, then quit",
       "focus off\npause\nadvance 1200\nresume\nfocus on\nadvance 1\nstate\nquit\n", 30, false},
      {"in the background twice", "pause\nadvance 600\nresume\nadvance 1\npause\nadvance 600\nresume\nadvance 1\nstate\nquit\n",
       30, false},
      {"quit at once after COLLECT", "press offlineCollectButton\nstate\nquit\n", 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetStore();
    Play(0, "store set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 1\nquit\n");
    const double left = Play(0, "wait-scene GamePlay\nadvance 1\nstate\nquit\n").RealSeconds();
    const double back = left + 600;
    const Run shown = Play(back, std::string("wait-scene GamePlay\nadvance 2\nstate\n") + c.script);
    Run atShowing = shown;
    atShowing.states.resize(1);
    const double absence = atShowing.Field("OfflineBonusManager", "absenceSeconds").get<double>();
    ASSERT_EQ(atShowing.Field("OfflineBonusManager", "offering"), true);
    EXPECT_NEAR(Offered(atShowing), kPerMinute * absence / 60.0, 1e-6);
    const double owed = Offered(atShowing) + kPerMinute * (c.offeredAtLeaving - 10);
    if (!c.taken) {
      EXPECT_NEAR(Offered(shown), owed, 1.0);
    }

    // Started again the moment it was left: no time away to add.
    const Run again = Play(back + shown.RealSeconds(), "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
    EXPECT_EQ(again.Field("OfflineBonusManager", "offering"), !c.taken);
    if (c.taken) {
      EXPECT_GE(Money(again), Money(atShowing) + owed);
    } else {
      EXPECT_NEAR(Offered(again), owed, 1.0);
      EXPECT_GE(Money(again), Money(atShowing));
      EXPECT_LT(Money(again), Money(atShowing) + owed);
    }
  }
}

// The backup taken as the game came back holds the departure from before the absence; the
// player collects, then restores that backup. The restored progress counts no time away: the
// reward already collected is not offered again, and nothing else is on offer.
TEST_F(WelcomeBackOffer, RestoringTheBackupFromBeforeCollectingOffersNothingAgain) {
  Play(0, "store set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 1\nquit\n");
  const Run run = Play(3600, R"(wait-scene GamePlay
advance 2
state
press offlineCollectButton
advance 3
press settingButton
advance 0.2
press settingsMoreButton
press saveButton
advance 0.2
press saveRestoreButton[0]
press saveConfirmButton
wait-scene GamePlay
advance 3
state
)");
  ASSERT_EQ(run.states.size(), 2u) << run.out;
  EXPECT_EQ(run.states[0]["OfflineBonusManager"]["offering"], true);
  const nlohmann::json& restored = run.states[1];
  EXPECT_EQ(restored["OfflineBonusManager"]["offering"], false);
  EXPECT_EQ(restored["OfflineBonusManager"]["offlineMoney"], 0.0);
  EXPECT_TRUE(restored["OpenOffers"]["open"].empty()) << restored["OpenOffers"];
}

// A restore from the shell while a welcome-back reward is still on offer: the offer belonged
// to the progress that was replaced (it ends as replaced), and the restored one owes nothing.
TEST_F(WelcomeBackOffer, ARestoredBackupCarriesNoOpenOffer) {
  Play(0, "store set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 1\nquit\n");
  const Run open = Play(3600, "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  ASSERT_EQ(open.Field("OpenOffers", "open").size(), 1u);
  const std::string restore = std::string(KINDLING_CLI_PATH) + " save restore 1 --store " + StorePath().string() + " >/dev/null";
  ASSERT_EQ(std::system(restore.c_str()), 0);
  const Run restored = Play(3600 + open.RealSeconds(), "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  EXPECT_EQ(restored.Field("OfflineBonusManager", "offering"), false);
  EXPECT_TRUE(restored.Field("OpenOffers", "open").empty());
  const nlohmann::json ended = restored.Field("OpenOffers", "ended");
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back()["id"], open.Field("OpenOffers", "open")[0]["id"]);
  EXPECT_EQ(ended.back()["outcome"], "replaced");
}

}  // namespace
}  // namespace kindling::testing
