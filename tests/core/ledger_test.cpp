#include "core/ledger.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../bonus/cli_game_runs.hpp"
#include "economy_fixture.hpp"

namespace kindling {
namespace {

using testing::CliGameRuns;
using testing::EconomyTest;

class LedgerEconomy : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ledger = &gm->Object().AddComponent<Ledger>();
    Frames(1);  // the game manager's first frame opens the ledger; this test opens it itself
    gm->totalMoney = Money(2000.0);
    gm->totalDiamonds = 40;
    ledger->Open(gm->totalMoney, gm->totalDiamonds);
  }
  bool Balanced() const { return ledger->Balances(gm->MoneyWithOwed(), gm->GemsWithOwed()); }

  Ledger* ledger = nullptr;
};

// Each way money or gems change is one entry with its reason, and the totals keep adding up to
// what the game holds, while rewards count up and after they arrive.
TEST_F(LedgerEconomy, EveryPayAndSpendIsOneEntryAndTheTotalsAddUp) {
  const struct {
    const char* reason;
    std::function<void()> change;
    double money;
    int gems;
  } cases[] = {
      {"stick", [&] { gm->UpdateMoney(); }, 500, 0},
      {"reward", [&] { gm->UpdateMoney(Money(1234.5)); }, 1234.5, 0},
      {"visitorGift", [&] { gm->UpdateMoney(Money(99.0), {"visitorGift", "visit-7"}); }, 99, 0},
      {"time warp", [&] { gm->UpdateMoneyInstant(Money(3000.0), {"time warp"}); }, 3000, 0},
      {"profit upgrade", [&] { gm->UpdateEmployeeEarning(); }, -500, 0},
      {"speed upgrade", [&] { gm->UpdateEmployeeSpeed(); }, -500, 0},
      {"hire", [&] { gm->UpdateEmployeeCount(); }, -500, 0},
      {"gems reward", [&] { gm->UpdateDiamonds(25); }, 0, 25},
      {"gems spent", [&] { gm->DetectDiamonds(10); }, 0, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::uint64_t before = ledger->EntriesRecorded();
    c.change();
    ASSERT_EQ(ledger->EntriesRecorded(), before + 1);
    const Ledger::Entry& entry = ledger->Recent(0);
    EXPECT_STREQ(entry.reason, c.reason);
    EXPECT_DOUBLE_EQ(entry.money, c.money);
    EXPECT_EQ(entry.gems, c.gems);
    EXPECT_TRUE(Balanced());
    Frames(30);  // count-ups half way
    EXPECT_TRUE(Balanced());
  }
  EXPECT_STREQ(ledger->Recent(6).offerId.data(), "visit-7");
  Frames(200);
  EXPECT_TRUE(Balanced());
  EXPECT_DOUBLE_EQ(ledger->Credits(), 500 + 1234.5 + 99 + 3000);
  EXPECT_DOUBLE_EQ(ledger->Debits(), 1500);
  EXPECT_EQ(ledger->GemCredits(), 25);
  EXPECT_EQ(ledger->GemDebits(), 10);
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 2000 + 500 + 1234.5 + 99 + 3000 - 1500);
  EXPECT_EQ(gm->totalDiamonds, 40 + 25 - 10);

  // A charge the buttons should have refused, and its clearing, are both on the books.
  gm->totalMoney = Money(100.0);
  ledger->Open(gm->totalMoney, gm->totalDiamonds);
  gm->UpdateEmployeeEarning();
  ASSERT_LT(gm->totalMoney.value, 0);
  gm->ClearNegativeMoney();
  EXPECT_STREQ(ledger->Recent(0).reason, "negative money cleared");
  EXPECT_EQ(gm->totalMoney.Purge(), 0.0);
  EXPECT_TRUE(Balanced());

  // Money written past the pay functions does not add up.
  gm->totalMoney = Money(7.0);
  EXPECT_FALSE(Balanced());
}

// The ring keeps the newest entries; an offer id longer than the entry holds is cut, not spilled.
TEST_F(LedgerEconomy, TheRingKeepsTheNewestEntries) {
  for (int i = 1; i <= 40; ++i) gm->UpdateMoneyInstant(Money(static_cast<double>(i)));
  const std::string longId(100, 'x');
  gm->DetectDiamonds(1, {"gems spent", longId});
  EXPECT_EQ(ledger->EntriesRecorded(), 41u);
  EXPECT_EQ(std::string(ledger->Recent(0).offerId.data()), longId.substr(0, Ledger::kOfferIdLength - 1));
  EXPECT_DOUBLE_EQ(ledger->Recent(1).money, 40);
  EXPECT_DOUBLE_EQ(ledger->Recent(Ledger::kRecentEntries - 1).money, 40 - Ledger::kRecentEntries + 2);
  nlohmann::json out;
  ledger->Describe(out);
  EXPECT_EQ(out["last"].size(), Ledger::kRecentEntries);
  EXPECT_EQ(out["last"][0]["number"], 41);
  EXPECT_EQ(out["balanced"], true);
}

using LedgerRuns = CliGameRuns;

// The totals are saved with the money of the same moment: a restart goes on with them. Money
// replaced beside them (as an import does) opens the ledger afresh from the new amount.
TEST_F(LedgerRuns, TheTotalsComeBackWithTheProgressAndAReplacedMoneyStartsThemAgain) {
  const Run first = Play(0, R"(wait-scene GamePlay
until GameManager.totalMoney.full >= 500 60
press farmerCountButton
advance 20
state Ledger
quit
)");
  ASSERT_FALSE(first.states.empty()) << first.out;
  const nlohmann::json saved = first.states.back()["Ledger"];
  ASSERT_EQ(saved["opened"], "new");
  ASSERT_GT(saved["debits"].get<double>(), 0);

  const Run second = Play(60, "wait-scene GamePlay\nstate Ledger\n");
  ASSERT_FALSE(second.states.empty()) << second.out;
  const nlohmann::json loaded = second.states.back()["Ledger"];
  EXPECT_EQ(loaded["opened"], "saved");
  EXPECT_EQ(loaded["balanced"], true);
  for (const char* total : {"startMoney", "credits", "debits", "startGems", "gemCredits", "gemDebits"}) {
    EXPECT_EQ(loaded[total], saved[total]) << total;
  }

  const Run third = Play(120, R"(store set-string TotalMoney {"value":7.0,"moneyPrefix":1}
wait-scene GamePlay
state Ledger
)");
  ASSERT_FALSE(third.states.empty()) << third.out;
  const nlohmann::json replaced = third.states.back()["Ledger"];
  EXPECT_EQ(replaced["opened"], "replaced");
  EXPECT_EQ(replaced["startMoney"], 7000.0);
  EXPECT_EQ(replaced["credits"], 0.0);
  EXPECT_EQ(replaced["balanced"], true);
}

}  // namespace
}  // namespace kindling
