/*
 * Changes how amounts are written, by the settings button and by a restart, and checks the texts
 * on screen, the stored number and the reported state. Each press moves one step round a cycle of
 * three: 12345678 reads 12.3M, then 1.23e7, then 12.3e6, then 12.3M again. The shown notation is
 * global, so the fixture puts it back to suffixes after each test.
 */
#include "ui/number_notation_switch.hpp"

#include <gtest/gtest.h>

#include "platform/app/automation.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

class NumberNotationTest : public ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    SetShownMoneyNotation(MoneyNotation::Suffixes);
  }
  // The unchecked cast relies on the app's default store being a MemorySettingsStore; no test here
  // sets another.
  std::size_t Saves() { return static_cast<MemorySettingsStore&>(app.Store()).SaveCount(); }
  std::string Press() {
    gui->SettingOpen();
    Frames(1);
    return Automation(app, nullptr).Execute("press notationButton");
  }
  // Loads the scene again on the same app and store. The old screen is gone afterwards, so gui has
  // to be taken anew.
  void Restart() {
    app.scenes.LoadNow("GamePlay");
    gui = screen.gui;
    Frames(2);
  }
};

TEST_F(NumberNotationTest, EachPressMovesOnStoresAtOnceAndRewritesTheAmountsOnScreen) {
  gm->currentEarningUpgradePrice = Money(2500);
  SetMoney(12345678);
  EXPECT_EQ(gui->totalMoney->text, "12.3M");
  const std::size_t savesBefore = Saves();

  ASSERT_EQ(Press(), "");
  EXPECT_EQ(app.Store().GetInt(NumberNotationSwitch::kNotationKey), 1);
  EXPECT_GT(Saves(), savesBefore);
  EXPECT_EQ(gui->totalMoney->text, "1.23e7");
  EXPECT_EQ(gui->farmerEarningPrice->text, "2.50e3");
  EXPECT_EQ(Named("notationButtonCaption").GetComponent<Text>()->text, "1.23e7");

  ASSERT_EQ(Press(), "");
  EXPECT_EQ(gui->totalMoney->text, "12.3e6");
  ASSERT_EQ(Press(), "");
  EXPECT_EQ(gui->totalMoney->text, "12.3M");
  EXPECT_EQ(app.Store().GetInt(NumberNotationSwitch::kNotationKey), 0);
}

TEST_F(NumberNotationTest, TheStoredChoiceComesBackAtTheNextStartAndABadOneReadsAsSuffixes) {
  app.Store().SetInt(NumberNotationSwitch::kNotationKey, 2);
  Restart();
  SetMoney(12345678);
  EXPECT_EQ(gui->totalMoney->text, "12.3e6");
  const auto state = Automation(app, nullptr).State("NumberNotation")["NumberNotation"];
  EXPECT_EQ(state["notation"], "ENGINEERING");

  app.Store().SetInt(NumberNotationSwitch::kNotationKey, 7);
  Restart();
  SetMoney(12345678);
  EXPECT_EQ(gui->totalMoney->text, "12.3M");
}

}  // namespace
}  // namespace kindling::testing
