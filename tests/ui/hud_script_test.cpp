#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data_manager.hpp"
#include "core/progress_save.hpp"
#include "platform/widgets/image.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

// The stored fill is a 32-bit float judged against 0.1 in double precision: 0.1f is a shade
// above 0.1, so it already counts as started.
TEST(HudScriptFillSeconds, ResumesFromTheStoredFill) {
  struct Case {
    float stored;
    bool tutorialDone;
    float seconds;
  };
  const Case cases[] = {
      {0.0f, false, 60}, {0.05f, false, 60}, {0.05f, true, 30}, {0.1f, false, 27}, {0.1f, true, 27},
      {0.11f, false, 27}, {0.55f, false, 15}, {0.95f, true, 3},  {1.0f, false, 0},
      // A damaged store: past full means full, no number means fresh.
      {7.0f, false, 0},   {std::numeric_limits<float>::quiet_NaN(), false, 60},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(HudScript::FillSeconds(c.stored, c.tutorialDone), c.seconds) << c.stored << " " << c.tutorialDone;
  }
}

class LevelBar : public ScreenTest {
 protected:
  HudScript& Hud() { return *screen.hud; }
};

TEST_F(LevelBar, FillsThenShowsTheLevelButtonAndStartsAfreshAfterALevelUp) {
  gm->currentLevel = 3;
  app.Store().SetFloat(HudScript::kLevelFillBarProgressKey, 0.55f);
  Hud().StartLevelFillBar(HudScript::FillSeconds(HudScript::LevelFillBarProgress(), false));
  EXPECT_EQ(Hud().levelText->text, "LVL. 3");
  EXPECT_FLOAT_EQ(Hud().levelFillBar->fillAmount, 0.55f);
  Seconds(14.9);
  EXPECT_FALSE(Shown(Hud().levelButton));
  Seconds(0.2);
  EXPECT_TRUE(Shown(Hud().levelButton));
  EXPECT_FALSE(Shown(Hud().levelFillBarParent));
  EXPECT_EQ(HudScript::LevelFillBarProgress(), 1.0f) << "kept full for a restart";

  // The level hint waits for the hire hint, which the tutorial itself decides; the bar asks.
  EXPECT_EQ(tutorial.levelHints, 1);

  ASSERT_EQ(automation::PressButton(app, "levelButton"), automation::PressResult::Pressed);
  EXPECT_TRUE(Shown(gui->levelUpPanel));

  Hud().OnLevelUp();
  EXPECT_EQ(gm->currentLevel, 4);
  EXPECT_EQ(Hud().levelText->text, "LVL. 4");
  EXPECT_FALSE(Shown(Hud().levelButton));
  EXPECT_EQ(HudScript::LevelFillBarProgress(), 0.0f) << "a fresh bar for a restart";
  Seconds(29.8);
  EXPECT_FALSE(Shown(Hud().levelButton));
  Seconds(0.3);
  EXPECT_TRUE(Shown(Hud().levelButton));
}

TEST_F(LevelBar, SwitchingOffStoresTheFillSoTheBarResumes) {
  Seconds(30);  // half of a fresh 60 s bar, with the default ease further along
  Hud().Object().SwitchOff();
  const float stored = HudScript::LevelFillBarProgress();
  EXPECT_GT(stored, 0.5f);
  EXPECT_LT(stored, 1.0f);
  EXPECT_FLOAT_EQ(stored, Hud().levelFillBar->fillAmount);
}

// A page closed or killed mid-bar never switches the bar off: the timer's save must carry it.
TEST_F(LevelBar, EveryProgressSaveCarriesTheFill) {
  app.scenes.Active()->CreateObject("DataManager").AddComponent<DataManager>();
  Seconds(30);
  ASSERT_TRUE(ProgressSave::SaveProgress());
  const float stored = HudScript::LevelFillBarProgress();
  EXPECT_GT(stored, 0.5f);
  EXPECT_FLOAT_EQ(stored, Hud().levelFillBar->fillAmount);
  // A full bar stays full through the saves after it filled: a restart shows its LEVEL UP.
  Seconds(31);
  ASSERT_TRUE(Shown(Hud().levelButton));
  ASSERT_TRUE(ProgressSave::SaveProgress());
  EXPECT_EQ(HudScript::LevelFillBarProgress(), 1.0f);
  ProgressSave::LeaveAll();
}

TEST_F(LevelBar, NoLevelHintOnceItWasDone) {
  app.Store().SetInt(HudScript::kLevelUpTutorialKey, 1);
  tutorial.levelHints = 0;
  Hud().StartLevelFillBar(1.0f);
  Seconds(1.2);
  EXPECT_TRUE(Shown(Hud().levelButton));
  EXPECT_EQ(tutorial.levelHints, 0);
}

}  // namespace
}  // namespace kindling::testing
