#include <gtest/gtest.h>

#include "platform/widgets/button.hpp"
#include "screen_fixture.hpp"
#include "ui/panel_open_manager.hpp"
#include "ui/smart_ui_ai_manager.hpp"

namespace kindling::testing {
namespace {

// The shipped idle hints: 0 points at an affordable upgrade after 20 s left alone, 1 at the
// full level bar after 10 s; a shown bubble stops all counting, and a hint rests 30 s after.
class IdleHints : public ScreenTest {
 protected:
  SmartUIAIManager& Idle() { return *SmartUIAIManager::instance; }
  PanelOpenManager& Hint(std::size_t i) { return *Idle().panelOpenManagers.at(i); }
  bool Bubble(std::size_t i) { return Shown(Idle().dialogue.at(i)); }
};

TEST_F(IdleHints, AnUpgradeLeftAloneGetsItsBubbleWhichStopsTheCountingAndThenRests) {
  SetMoney(1000);
  // The level hint counts first (from 3 s); due at 13 s with no full bar, it stands down and
  // hands the counting to the others.
  Seconds(12.8);
  EXPECT_FALSE(Bubble(0));
  EXPECT_FALSE(Bubble(1));
  Seconds(20.5);
  ASSERT_TRUE(Bubble(0));
  EXPECT_EQ(Idle().panelText[0]->text, "Upgrade your crew!");
  EXPECT_FALSE(Bubble(1));

  Seconds(5);
  EXPECT_EQ(Hint(1).secondTimer, 0.0f) << "nothing counts while a bubble is up";
  // Using an upgrade closes the bubble that points at the upgrades.
  ASSERT_TRUE(gui->farmerEarningButton->Click());
  EXPECT_FALSE(Bubble(0));
  // Resting: the hint does not come back before its 30 s are over, however long it is left.
  Seconds(20);
  EXPECT_FALSE(Bubble(0));
  EXPECT_TRUE(Hint(0).panelOpened);
}

TEST_F(IdleHints, AFullBarLeftAloneGetsItsBubbleAndPressingTheButtonClosesIt) {
  screen.hud->levelFillBarParent->SwitchOff();
  screen.hud->levelButton->SwitchOn();
  Seconds(13.2);
  ASSERT_TRUE(Bubble(1));
  EXPECT_EQ(Idle().panelText[1]->text, "Level up for a bonus!");
  ASSERT_TRUE(screen.hud->levelButton->GetComponent<Button>()->Click());
  EXPECT_FALSE(Bubble(1));
  EXPECT_EQ(Hint(1).secondTimer, 0.0f);
}

TEST_F(IdleHints, NoBubbleWhileTheirThingIsInUseOrWhenSwitchedOff) {
  screen.hud->levelFillBarParent->SwitchOff();
  screen.hud->levelButton->SwitchOn();
  // The level tutorial on screen is what the level hint is about: its idle time stays 0.
  SceneObject* tutorialHint = Idle().Panels.at(1);
  ASSERT_NE(tutorialHint, nullptr);
  tutorialHint->SwitchOn();
  Seconds(20);
  EXPECT_FALSE(Bubble(1));
  EXPECT_EQ(Hint(1).secondTimer, 0.0f);

  tutorialHint->SwitchOff();
  Idle().isAbTest = false;
  SetMoney(1000);
  Seconds(120);
  EXPECT_FALSE(Bubble(0));
  EXPECT_FALSE(Bubble(1));
}

}  // namespace
}  // namespace kindling::testing
