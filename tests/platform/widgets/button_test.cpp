/*
 * Checks when buttons and sliders react and what their listeners hear. The button tests share a
 * canvas, panel and button tree with a listener that counts clicks, so a press can be blocked at
 * different levels of the tree. The slider tests build their own objects: one uses a bare Slider
 * without a scene, the other needs a canvas and a layout because dragging depends on a screen
 * rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/slider.hpp"

namespace kindling {
namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& root = scene.CreateObject("canvas");
    canvas = &root.AddComponent<Canvas>();
    panel = &scene.CreateObject("panel", &root);
    SceneObject& o = scene.CreateObject("button", panel);
    button = &o.AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
    // Awakened last, when the tree is complete, so the one call on the root covers the panel and
    // the button.
    scene.Awaken(root);
  }
  App app;
  Scene scene{"ui"};
  Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickRunsTheListenersOnlyWhenTheButtonCanBePressed) {
  struct Case {
    const char* what;
    bool interactable, panelOn, canvasOn, enabled;
    bool fires;
  };
  const Case cases[] = {
      {"ready", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"parent switched off", true, false, true, true, false},
      {"canvas switched off", true, true, false, true, false},
      {"component disabled", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The four switches are set anew in each row, so nothing carries over; a blocked row turns off
    // exactly one of them.
    button->interactable = c.interactable;
    panel->SetOn(c.panelOn);
    canvas->SetEnabled(c.canvasOn);
    button->SetEnabled(c.enabled);
    clicks = 0;
    EXPECT_EQ(button->Click(), c.fires);
    EXPECT_EQ(clicks, c.fires ? 1 : 0);
  }
}

TEST_F(ButtonTest, AListenerThatRewiresTheButtonDoesNotCutTheCurrentClickShort) {
  std::vector<std::string> journal;
  button->RemoveAllListeners();
  button->AddListener([&] {
    journal.push_back("first");
    // This drops both the listener that is running and the one still to come. The click in
    // progress must still reach "second", so Click has to work from listeners that survive the
    // removal.
    button->RemoveAllListeners();
    button->AddListener([&] { journal.push_back("new"); });
  });
  button->AddListener([&] { journal.push_back("second"); });
  button->Click();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
  button->Click();
  EXPECT_EQ(journal.back(), "new");
  EXPECT_EQ(button->ListenerCount(), 1u);
}

TEST_F(ButtonTest, SwitchingOffReleasesAPress) {
  button->SetPressed(true);
  // The press is released although the parent is switched off, not the button itself.
  panel->SwitchOff();
  EXPECT_FALSE(button->IsPressed());
}

TEST(SliderTest, ValuesAreKeptInRangeAndListenersHearOnlyChanges) {
  Slider slider(0, 10, 5);
  std::vector<float> heard;
  slider.AddListener([&](float v) { heard.push_back(v); });
  slider.SetValue(5);    // no change
  slider.SetValue(12);   // clamped to 10
  slider.SetValue(-3);   // clamped to 0
  slider.SetValueWithoutNotify(4);
  slider.wholeNumbers = true;
  slider.SetValue(6.6f);  // rounded
  EXPECT_EQ(heard, (std::vector<float>{10, 0, 7}));
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.7f);
  slider.SetRange(0, 5);  // the value is pulled inside and heard
  EXPECT_EQ(slider.Value(), 5.0f);
  EXPECT_EQ(heard.back(), 5.0f);
  slider.SetRange(3, 1);  // a maximum below the minimum is raised to it
  EXPECT_EQ(slider.MaxValue(), 3.0f);
  EXPECT_EQ(slider.Value(), 3.0f);
}

TEST(SliderTest, DraggingSetsTheShareOfItsWidth) {
  App app;
  Scene scene{"ui"};
  SceneObject& root = scene.CreateObject("canvas");
  root.AddComponent<Canvas>().referenceSize = {1000, 1000};
  SceneObject& o = scene.CreateObject("slider", &root);
  o.AddComponent<RectLayout>(Vec2{400, 50});  // x 300..700 on a 1000-pixel screen
  Slider& slider = o.AddComponent<Slider>(0.0f, 100.0f, 0.0f);
  scene.Awaken(root);
  // The share is (400 - 300) / 400 = 0.25. Past the right edge it is held at 1, and the last drag,
  // to 300, would give 0 if the slider were still interactable.
  slider.DragTo({400, 500}, {1000, 1000});
  EXPECT_FLOAT_EQ(slider.Value(), 25.0f);
  slider.DragTo({900, 500}, {1000, 1000});
  EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
  slider.interactable = false;
  slider.DragTo({300, 500}, {1000, 1000});
  EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
}

}  // namespace
}  // namespace kindling
