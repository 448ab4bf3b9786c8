#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "../../apps/cli/explore_checks.hpp"

namespace kindling {
namespace {

using nlohmann::json;
namespace explore = cli::explore;

json LedgerState(bool balanced, int opening, json last = json::array()) {
  return {{"Ledger",
           {{"open", true}, {"opening", opening}, {"balanced", balanced}, {"money", 10.0}, {"expectedMoney", 12.0},
            {"startMoney", 0.0}, {"credits", 12.0}, {"debits", 0.0}, {"gems", 0}, {"expectedGems", 0},
            {"entriesRecorded", last.size()}, {"last", last}}}};
}

json Offers(json open, json ended) { return {{"OpenOffers", {{"open", open}, {"ended", ended}}}}; }
json Offer(const char* id) { return {{"id", id}, {"kind", "welcomeBack"}, {"money", 5.0}, {"gems", 0}}; }
json Ended(const char* id, const char* outcome) { return {{"id", id}, {"kind", "welcomeBack"}, {"outcome", outcome}}; }

TEST(ExploreChecks, TheLedgerMustBalance) {
  EXPECT_EQ(explore::LedgerProblem(LedgerState(true, 1)), "");
  EXPECT_NE(explore::LedgerProblem(LedgerState(false, 1)).find("does not add up"), std::string::npos);
  EXPECT_EQ(explore::LedgerProblem(json{{"scene", "Startup"}}), "");  // no game screen, no ledger
}

// An affordable upgrade on a screen with nothing over it can be pressed; over a panel, at its
// maximum or past the money it is not asked for.
TEST(ExploreChecks, AnAffordableUpgradeCanBePressed) {
  const json amount500 = {{"full", 500.0}};
  auto state = [&](double money, bool panel, bool hireMax) {
    return json{{"scene", "GamePlay"},
                {"GameManager",
                 {{"dataLoaded", true}, {"IsLevelIsCompleted", false}, {"totalMoney", {{"full", money}}},
                  {"currentEmployeeCountPrice", amount500}, {"currentSpeedUpgradePrice", {{"full", 9e9}}},
                  {"currentEarningUpgradePrice", {{"full", 9e9}}}, {"isEmployeeCountMax", hireMax}, {"isSpeedMax", false}}},
                {"ModalPanels",
                 {{"advertisement", false}, {"shows", panel ? json("levelUpPanel") : json()}, {"stack", json::array()},
                  {"waiting", json::array()}}}};
  };
  const json none = json::array();
  const json hire = json::array({{{"name", "farmerCountButton"}}});
  EXPECT_NE(explore::IdleUpgradeProblem(state(8900, false, false), none).find("farmerCountButton"), std::string::npos);
  EXPECT_EQ(explore::IdleUpgradeProblem(state(8900, false, false), hire), "");
  EXPECT_EQ(explore::IdleUpgradeProblem(state(8900, true, false), none), "");   // a panel is over it
  EXPECT_EQ(explore::IdleUpgradeProblem(state(8900, false, true), none), "");   // at its maximum
  EXPECT_EQ(explore::IdleUpgradeProblem(state(100, false, false), none), "");   // not affordable
}

// An offer seen open must still be open or have ended; one that is neither vanished. A kill
// forgets what the last save did not hold.
TEST(ExploreChecks, AnOfferEndsOrStaysOpen) {
  explore::OfferWatch watch;
  EXPECT_EQ(watch.Check(json::object()), "");  // a game without open offers
  EXPECT_EQ(watch.Check(Offers({Offer("a"), Offer("b")}, json::array())), "");
  EXPECT_EQ(watch.Check(Offers({Offer("b")}, {Ended("a", "paid")})), "");
  const std::string vanished = watch.Check(Offers(json::array(), json::array()));
  EXPECT_NE(vanished.find("offer b (welcomeBack) vanished"), std::string::npos) << vanished;
  EXPECT_EQ(watch.Check(Offers({Offer("c")}, json::array())), "");
  watch.Forget();
  EXPECT_EQ(watch.Check(Offers(json::array(), json::array())), "");
}

// An offer that ended paid has its credit in the ledger; one ended paid with nothing credited
// lost its reward.
TEST(ExploreChecks, AnOfferEndedPaidWasCredited) {
  const auto state = [](json open, json ended, json last) {
    json s = LedgerState(true, 1, std::move(last));
    s.update(Offers(std::move(open), std::move(ended)));
    return s;
  };
  const json credit = {{"number", 1}, {"reason", "welcome back"}, {"money", 5.0}, {"gems", 0}, {"offerId", "a"}};
  explore::OfferWatch paid;
  EXPECT_EQ(paid.Check(state({Offer("a")}, json::array(), json::array())), "");
  EXPECT_EQ(paid.Check(state(json::array(), {Ended("a", "paid")}, {credit})), "");
  explore::OfferWatch lost;
  EXPECT_EQ(lost.Check(state({Offer("a")}, json::array(), json::array())), "");
  const std::string unpaid = lost.Check(state(json::array(), {Ended("a", "paid")}, json::array()));
  EXPECT_NE(unpaid.find("offer a (welcomeBack) ended paid but nothing was credited"), std::string::npos) << unpaid;
}

// An offer's reward credited a second time is caught even when the ledger was opened again (a
// new level, a restart) in between; spending gems under the same offer is no payment.
TEST(ExploreChecks, AnOffersRewardIsCreditedOnce) {
  const auto entry = [](int number, const char* offer, double money, int gems) {
    return json{{"number", number}, {"reason", "levelUpBonus"}, {"money", money}, {"gems", gems}, {"offerId", offer}};
  };
  explore::PaidOnce paid;
  EXPECT_EQ(paid.Check(LedgerState(true, 1, {entry(2, "up-1", 0, -10), entry(1, "up-1", 300, 0)})), "");
  EXPECT_EQ(paid.Check(LedgerState(true, 1, {entry(2, "up-1", 0, -10), entry(1, "up-1", 300, 0)})), "");  // read once
  EXPECT_EQ(paid.Check(LedgerState(true, 2, {entry(1, "gift-1", 50, 0)})), "");
  paid.NewProcess();
  const std::string again = paid.Check(LedgerState(true, 1, {entry(1, "up-1", 300, 0)}));
  EXPECT_NE(again.find("offer up-1 money paid again"), std::string::npos) << again;
}

json With(json progress, const json& changes) {
  progress.update(changes);
  return progress;
}

TEST(ExploreChecks, ProgressFoundAndProgressLost) {
  const json saved = {{"CurrentProgressLevel", 3}, {"CurrentStickIndex", 20}, {"TotalMoney", R"({"value":1.5,"moneyPrefix":1})"},
                      {"TotalEmployeeUnlocked", 2}};
  const struct {
    const char* what;
    json found;
    std::string difference;
    std::string lost;
  } cases[] = {
      {"the same", saved, "", ""},
      {"money within rounding", With(saved, {{"TotalMoney", R"({"value":1500.0000000001,"moneyPrefix":0})"}}), "", ""},
      {"a worker fewer", With(saved, {{"TotalEmployeeUnlocked", 1}}), "TotalEmployeeUnlocked: 2 -> 1",
       "TotalEmployeeUnlocked: 2 -> 1"},
      {"sticks back in the same picture", With(saved, {{"CurrentStickIndex", 12}}), "CurrentStickIndex: 20 -> 12",
       "CurrentStickIndex: 20 -> 12"},
      {"the next picture", With(saved, {{"CurrentProgressLevel", 4}, {"CurrentStickIndex", 0}}),
       "CurrentProgressLevel: 3 -> 4, CurrentStickIndex: 20 -> 0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json found = explore::SavedProgress(c.found);
    EXPECT_EQ(explore::ProgressDifference(explore::SavedProgress(saved), found), c.difference);
    EXPECT_EQ(explore::ProgressLost(explore::SavedProgress(saved), found), c.lost);
  }
}

std::string RunCli(const std::string& arguments, int& status) {
  FILE* pipe = ::popen((std::string(KINDLING_CLI_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int raw = ::pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Two short seeded games played at random hold every check, and end with their summary.
TEST(ExploreRuns, ShortSeededRunsHoldEveryCheck) {
  for (const char* seed : {"11", "12"}) {
    int status = -1;
    const std::string out = RunCli(std::string("explore --seed ") + seed + " --minutes 2", status);
    ASSERT_EQ(status, 0) << out;
    const json summary = json::parse(out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << out;
    EXPECT_GE(summary["gameMinutes"].get<double>(), 2.0);
    EXPECT_GT(summary["steps"].get<int>(), 5);
  }
  int status = -1;
  EXPECT_NE(RunCli("explore --seed 1", status).find("explore needs --seed N --minutes M"), std::string::npos);
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace kindling
