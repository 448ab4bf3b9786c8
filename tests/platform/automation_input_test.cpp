/*
 * Drives one button through the automation commands `press` and `tap` and through raw touches, and
 * counts the clicks its listener receives. A press finds the button by name, while a tap goes by
 * position and counts y from the top; raw touches count y from the bottom and are taken in when a
 * frame runs.
 */
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {

// A 1000 x 1000 screen with one button covering x 100..300 and, from the top, y 700..900.
class AutomationInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.screenSize = {1000, 1000};
    app.scenes.Register("Screen", [this](Scene& s) {
      Canvas& canvas = s.CreateObject("canvas").AddComponent<Canvas>();
      // Same as the screen size, so one canvas unit is one pixel.
      canvas.referenceSize = {1000, 1000};
      SceneObject& o = s.CreateObject("buyButton", &canvas.Object());
      auto& layout = o.AddComponent<RectLayout>(Vec2{200, 200});
      // Anchor and pivot both sit at the bottom left, so the position is the button's lower left
      // corner: 100 to 300 from the bottom, which is 700 to 900 from the top.
      layout.SetAnchors({0, 0});
      layout.pivot = {0, 0};
      o.transform.SetLocalPosition({100, 100, 0});
      o.AddComponent<Image>();
      button = &o.AddComponent<Button>();
      button->AddListener([this] { ++clicks; });
    });
    app.scenes.LoadNow("Screen");
  }
  std::string Run(const std::string& line) { return automation.Execute(line); }

  App app;
  Button* button = nullptr;
  int clicks = 0;
  Automation automation{app, nullptr};
};

TEST_F(AutomationInputTest, PressClicksByNameAndRefusesWhatCannotBeClicked) {
  EXPECT_EQ(Run("press buyButton"), "");
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  EXPECT_NE(Run("press buyButton").find("not interactable"), std::string::npos);
  button->Object().SwitchOff();
  // The button is still not interactable as well, so the answer shows that being switched off is
  // noticed first.
  EXPECT_NE(Run("press buyButton").find("no active button"), std::string::npos);
  EXPECT_EQ(clicks, 1);
}

TEST_F(AutomationInputTest, TapOnAButtonClicksItOnceAndTapBesideItDoesNot) {
  // 800 from the top is 200 from the bottom, the middle of the button.
  Run("tap 200 800");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  Run("tap 200 200");  // above the button: y counts from the top
  Run("tap 500 800");
  EXPECT_EQ(clicks, 1);
  // A tap that hits nothing is not an error, unlike a press that finds no button to click.
  EXPECT_FALSE(automation.HadError());
}

TEST_F(AutomationInputTest, ATouchThatLeavesTheButtonDoesNotClick) {
  // Straight into input: screen space counts from the bottom left.
  app.input.QueueTouchDown(3, {200, 200});
  app.Frame(1.0 / 60);
  EXPECT_TRUE(button->IsPressed());
  // The same touch id, 3, ties the three events together. x 600 is well past the button's edge at
  // 300, so the release happens outside it.
  app.input.QueueTouchMove(3, {600, 200});
  app.Frame(1.0 / 60);
  app.input.QueueTouchUp(3, {600, 200});
  app.Frame(1.0 / 60);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace kindling
