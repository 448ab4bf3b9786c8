#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

using ScreenLayout = ScreenTest;

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Phones tall and short, a tablet and a desktop window: the controls stay on screen, the top
// cluster (money, gems, level bar) stays clear of the upgrade buttons, and those stay apart.
TEST_F(ScreenLayout, FitsEveryAspect) {
  const Vec2 screens[] = {{1080, 1920}, {1170, 2532}, {750, 1334}, {1536, 2048}, {1920, 1080}};
  const char* top[] = {"totalMoneyParent", "totalCurrencyParent", "HudScript", "settingButton", "shopButton"};
  const char* bottom[] = {"farmerEarningButton", "farmerSpeedButton", "farmerCountButton"};
  for (Vec2 size : screens) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    const Rect whole{0, 0, size.x, size.y};
    float topLowest = size.y;
    for (const char* name : top) {
      const Rect r = RectLayout::Place(Named(name), size).Screen();
      EXPECT_TRUE(Inside(r, whole)) << name;
      topLowest = std::min(topLowest, r.y);
    }
    Rect buttons[3];
    for (int i = 0; i < 3; ++i) {
      buttons[i] = RectLayout::Place(Named(bottom[i]), size).Screen();
      EXPECT_TRUE(Inside(buttons[i], whole)) << bottom[i];
      EXPECT_LT(buttons[i].y + buttons[i].height, topLowest) << bottom[i];
      // A thumb-sized target: at least a tenth of the narrow side.
      EXPECT_GE(std::min(buttons[i].width, buttons[i].height), 0.1f * std::min(size.x, size.y)) << bottom[i];
    }
    EXPECT_FALSE(Overlap(buttons[0], buttons[1]));
    EXPECT_FALSE(Overlap(buttons[1], buttons[2]));
  }
}

// A hint or a note over the screen may stand over what it is about, never over another button
// (the level-up hint once hid the visitor's button, and the visit was missed).
TEST_F(ScreenLayout, HintsNeverCoverAButtonTheyDoNotPointAt) {
  const char* buttons[] = {"settingButton", "shopButton", "levelButton", "superCloud", "goldenWater", "speedBoost",
                           "vipButton[0]", "vipButton[1]", "permanentEarningButton", "farmerEarningButton",
                           "farmerSpeedButton", "farmerCountButton", "upgradeRvButtons[0]", "upgradeRvButtons[1]",
                           "upgradeRvButtons[2]"};
  struct Hint {
    const char* name;
    std::vector<std::string> about;
  };
  const std::vector<std::string> upgrades = {"farmerEarningButton", "farmerSpeedButton", "farmerCountButton"};
  const Hint hints[] = {
      {"levelUpTutorialPanel", {"levelButton"}},
      {"levelUpHint", {"levelButton"}},
      {"hireMoreWorker", {"farmerCountButton"}},
      {"upgradeHint", upgrades},
      {"groundTapHint", {}},
      // The note names each offer as it first shows; it stands clear of all of them.
      {"offerNote", {}},
  };
  const Vec2 screens[] = {{1080, 1920}, {1170, 2532}, {750, 1334}, {1536, 2048}, {1920, 1080}, {1688, 780}};
  for (Vec2 size : screens) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    app.screenSize = size;
    Frames(1);
    for (const Hint& hint : hints) {
      const Rect over = RectLayout::Place(Named(hint.name), size).Screen();
      for (const char* button : buttons) {
        if (std::find(hint.about.begin(), hint.about.end(), button) != hint.about.end()) continue;
        EXPECT_FALSE(Overlap(over, RectLayout::Place(Named(button), size).Screen())) << hint.name << " over " << button;
      }
    }
  }
}

// A phone on its side: the panels take a column down the right and the world the rest, with
// every button still a thumb's size (44 CSS pixels at two pixels each); turned upright again,
// the screen is laid out as before.
TEST_F(ScreenLayout, ALandscapeScreenPutsThePanelsInAColumnBesideTheWorld) {
  const Vec2 upright{780, 1688}, side{1688, 780};
  const char* buttons[] = {"farmerEarningButton", "farmerCountButton", "settingButton", "shopButton"};
  app.screenSize = side;
  Frames(1);
  const Rect column = RectLayout::Place(Named("screenColumn"), side).Screen();
  EXPECT_LT(column.width, side.x * 0.75f);
  EXPECT_NEAR(column.x + column.width, side.x, 1.0f);
  for (const char* name : {"totalMoneyParent", "HudScript", "farmerEarningButton", "farmerCountButton"}) {
    EXPECT_TRUE(Inside(RectLayout::Place(Named(name), side).Screen(), column)) << name;
  }
  for (const char* name : buttons) {
    const Rect r = RectLayout::Place(Named(name), side).Screen();
    EXPECT_GE(std::min(r.width, r.height), 88.0f) << name;
  }
  app.screenSize = upright;
  Frames(1);
  EXPECT_EQ(RectLayout::Place(Named("screenColumn"), upright).Screen().width, upright.x);
}

// On a wide screen every panel's card, the level's end among them, stands in the column, whole
// on the screen with its close button (they were centred on the whole window); a card short
// enough to stand under the money and gem bars does (the tall ones, at a finger's size on a
// phone on its side, cannot: they stand at the bottom, under the bars where the screen has room).
TEST_F(ScreenLayout, OnAWideScreenEveryPanelStandsInTheColumn) {
  const Vec2 screens[] = {{1688, 780}, {1280, 800}, {1920, 1080}, {1120, 800}};
  SceneObject& panels = Named("Panels");
  for (Vec2 size : screens) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    app.screenSize = size;
    Frames(1);
    const Rect column = RectLayout::Place(Named("screenColumn"), size).Screen();
    const Rect bars[] = {RectLayout::Place(Named("totalMoneyParent"), size).Screen(),
                         RectLayout::Place(Named("totalCurrencyParent"), size).Screen()};
    const float underBars = bars[0].y - column.y;
    int cards = 0, underTheBars = 0;
    const auto check = [&](SceneObject& card, const std::string& name) {
      ++cards;
      const Rect r = RectLayout::Place(card, size).Screen();
      EXPECT_TRUE(Inside(r, {column.x, 0, column.width, size.y})) << card.name << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      if (SceneObject* close = card.FindChild(name + "CloseButton")) {
        EXPECT_TRUE(Inside(RectLayout::Place(*close, size).Screen(), {0, 0, size.x, size.y})) << close->name;
      }
      if (r.height > underBars) return;
      ++underTheBars;
      for (const Rect& bar : bars) EXPECT_FALSE(Overlap(r, bar)) << card.name << " " << r.y + r.height << " over " << bar.y;
    };
    for (SceneObject* panel : panels.Children()) {
      if (SceneObject* card = panel->FindChild(panel->name + "Window")) check(*card, panel->name);
    }
    check(Named("congratsPanelWindow"), "congratsPanel");
    EXPECT_GE(cards, 10);
    EXPECT_GE(underTheBars, 4) << "the level's end, the booster and time-warp cards, the rating questions";
  }
}

// Automation presses by the field's name.
TEST_F(ScreenLayout, ObjectsCarryTheirFieldsNames) {
  EXPECT_EQ(gui->farmerEarningButton->Object().name, "farmerEarningButton");
  EXPECT_EQ(gui->farmerCountPriceText->Object().name, "farmerCountPriceText");
  EXPECT_EQ(gui->workerSpeedUpGradeTag->name, "workerSpeedUpGradeTag");
  EXPECT_EQ(gui->upgradeRvButtons[2]->Object().name, "upgradeRvButtons[2]");
  EXPECT_EQ(gui->congratsCrossButton->name, "congratsCrossButton");
  EXPECT_EQ(screen.hud->levelFillBar->Object().name, "levelFillBar");
  SetMoney(1e6);
  EXPECT_EQ(automation::PressButton(app, "farmerEarningButton"), automation::PressResult::Pressed);
  EXPECT_EQ(gm->earningIndex, 2);
}

}  // namespace
}  // namespace kindling::testing
