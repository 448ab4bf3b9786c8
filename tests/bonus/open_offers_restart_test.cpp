#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

// The open offer of `kind` in a state, or null.
nlohmann::json OpenOf(const nlohmann::json& state, const std::string& kind) {
  for (const nlohmann::json& offer : state["OpenOffers"]["open"]) {
    if (offer["kind"] == kind) return offer;
  }
  return nullptr;
}

bool PanelUp(const nlohmann::json& state, const std::string& panel) {
  for (const nlohmann::json& up : state["ModalPanels"]["stack"]) {
    if (up == panel) return true;
  }
  return false;
}

using OpenOffersRestart = CliGameRuns;

// Each reward left on screen by a quit comes back at the next start as it was (its id and its
// amount), is paid once when taken (the ledger's entry names it), and is not offered again after.
TEST_F(OpenOffersRestart, ARewardLeftOnScreenComesBackAsItWasAndIsPaidOnce) {
  const struct {
    const char* kind;
    const char* panel;
    const char* show;  // from a fresh store: the panel on screen
    const char* take;  // after the restart's first state
  } cases[] = {
      {"levelUpBonus", "levelUpPanel", "wait-scene GamePlay\nadvance 61\npress levelButton\nadvance 0.5\n",
       "advance 2.5\npress btnCloseLevelUp\n"},
      {"visitorGift", "vipPanel", "wait-scene GamePlay\nuntil VipPanel.visitor.waving == 1 90\npress vipButton[1]\nframes 2\n",
       "press vipClaimButton\n"},
      {"levelEndGems", "congratsPanel",
       "store set-int IsFirstTimeStart 1\nstore set-int CurrentStickIndex 43\nwait-scene GamePlay\nadvance 1\n",
       "advance 3\npress congratsCrossButton\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ForgetStore();
    const Run shown = Play(0, std::string(c.show) + "state\nquit\n");
    const nlohmann::json offer = OpenOf(shown.states.back(), c.kind);
    ASSERT_TRUE(offer.is_object()) << shown.states.back()["OpenOffers"];
    ASSERT_TRUE(PanelUp(shown.states.back(), c.panel));

    // Started again at the moment it was left: no welcome back in between.
    const double left = shown.RealSeconds();
    const Run taken = Play(left, std::string("wait-scene GamePlay\nadvance 0.5\nstate\n") + c.take + "frames 2\nstate\nquit\n");
    ASSERT_EQ(taken.states.size(), 2u) << taken.out;
    EXPECT_EQ(OpenOf(taken.states[0], c.kind), offer);
    EXPECT_TRUE(PanelUp(taken.states[0], c.panel));
    const nlohmann::json& after = taken.states[1];
    EXPECT_TRUE(OpenOf(after, c.kind).is_null());
    EXPECT_FALSE(PanelUp(after, c.panel));
    int payments = 0;
    for (const nlohmann::json& entry : after["Ledger"]["last"]) payments += entry.value("offerId", "") == offer["id"];
    EXPECT_EQ(payments, 1) << after["Ledger"]["last"];
    EXPECT_EQ(after["OpenOffers"]["ended"].back(), nlohmann::json({{"id", offer["id"]}, {"kind", c.kind}, {"outcome", "paid"}}));

    const Run again = Play(left + taken.RealSeconds(), "wait-scene GamePlay\nadvance 0.5\nstate\nquit\n");
    EXPECT_TRUE(OpenOf(again.states.back(), c.kind).is_null());
    EXPECT_FALSE(PanelUp(again.states.back(), c.panel));
  }
}

}  // namespace
}  // namespace kindling::testing
