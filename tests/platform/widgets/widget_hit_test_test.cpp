#include <gtest/gtest.h>

#include <string>

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/reachable_buttons.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/text.hpp"
#include "platform/widgets/widget_hit_test.hpp"
#include "platform/widgets/widget_walk.hpp"

namespace kindling {
namespace {
const Vec2 kScreen{1000, 1000};

// Canvas units are screen pixels here; every widget is placed by its lower-left corner.
SceneObject& Box(Scene& s, const char* name, SceneObject* parent, Rect r) {
  SceneObject& o = s.CreateObject(name, parent);
  auto& layout = o.AddComponent<RectLayout>(r.Size());
  layout.SetAnchors({0, 0});
  layout.pivot = {0, 0};
  o.transform.SetLocalPosition({r.x, r.y, 0});
  return o;
}

// The stretched label lies on top of the button and covers it, so a tap on the label has to count
// for the button under it.
SceneObject& MakeButton(Scene& s, const char* name, SceneObject* parent, Rect r) {
  SceneObject& o = Box(s, name, parent, r);
  o.AddComponent<Image>();
  o.AddComponent<Button>();
  SceneObject& label = s.CreateObject(std::string(name) + " label", &o);
  label.AddComponent<RectLayout>().Stretch();
  label.AddComponent<Text>(name);
  return o;
}

Canvas& MakeCanvas(Scene& s, const char* name, int sortOrder) {
  Canvas& c = s.CreateObject(name).AddComponent<Canvas>();
  c.referenceSize = kScreen;
  c.sortOrder = sortOrder;
  return c;
}

class WidgetHitTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("Screen", [this](Scene& s) {
      // Made first but sorted above the HUD.
      popup = &MakeCanvas(s, "popup", 5);
      SceneObject& panel = Box(s, "panel", &popup->Object(), {500, 500, 500, 500});
      panel.AddComponent<Image>();
      MakeButton(s, "ok", &panel, {350, 350, 100, 100});  // 850..950 on screen

      hud = &MakeCanvas(s, "hud", 0);
      SceneObject& root = hud->Object();
      MakeButton(s, "left", &root, {100, 100, 200, 200});
      MakeButton(s, "upper", &root, {200, 200, 200, 200});  // a later sibling, drawn over "left"
      Box(s, "decor", &root, {100, 100, 100, 100}).AddComponent<Image>().raycastTarget = false;
      MakeButton(s, "locked", &root, {600, 100, 200, 200}).GetComponent<Button>()->interactable = false;
      MakeButton(s, "hidden", &root, {400, 100, 50, 50}).SwitchOff();
      MakeButton(s, "squashed", &root, {100, 600, 200, 200}).transform.SetLocalScale({0, 1, 1});
      MakeButton(s, "under", &root, {550, 550, 100, 100});  // behind the popup's panel
    });
    app.scenes.LoadNow("Screen");
  }
  std::string At(float x, float y) {
    Button* b = FindButtonAt(app.scenes, {x, y}, kScreen);
    return b ? b->Object().name : "none";
  }
  App app;
  Canvas* popup = nullptr;
  Canvas* hud = nullptr;
};

TEST_F(WidgetHitTestTest, TheTopmostWidgetTakesTheTapAndOnlyAReadyButtonIsPressed) {
  struct Case {
    Vec2 point;
    const char* button;
  };
  const Case cases[] = {
      {{150, 150}, "left"},   // on its label and under decoration that lets taps through
      {{250, 250}, "upper"},  // the later sibling is on top
      {{350, 350}, "upper"},
      {{700, 200}, "none"},   // not interactable
      {{420, 120}, "none"},   // switched off
      {{200, 700}, "none"},   // scaled to nothing
      {{900, 900}, "ok"},
      {{600, 600}, "none"},   // the popup panel blocks the HUD button behind it
      {{50, 950}, "none"},    // on no widget at all
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.point.x, c.point.y), c.button) << c.point.x << ", " << c.point.y;
  // The button lookup gives "none" here just as it does for empty space; this shows that the panel
  // took the tap.
  EXPECT_EQ(FindWidgetAt(app.scenes, {600, 600}, kScreen)->name, "panel");
}

TEST_F(WidgetHitTestTest, ASwitchedOffCanvasHidesItsWidgetsFromTaps) {
  // With the popup gone the HUD button behind its panel is reachable, while nothing in the HUD
  // lies at (900, 900).
  popup->SetEnabled(false);
  EXPECT_EQ(At(600, 600), "under");
  EXPECT_EQ(At(900, 900), "none");
  hud->SetEnabled(false);
  EXPECT_EQ(At(150, 150), "none");
}

TEST_F(WidgetHitTestTest, WidgetsAreVisitedBackToFrontBySortOrder) {
  std::string order;
  ForEachWidget(app.scenes, kScreen, [&](SceneObject& o, const WidgetPlacement&) {
    if (o.GetComponent<Canvas>() || o.GetComponent<Button>()) order += o.name + " ";
  });
  // The HUD comes first with sort order 0 although the popup was made earlier, and parents precede
  // their children. "hidden" is skipped, "squashed" is still visited despite its zero width, and
  // the panel, decor and labels are filtered out by the lambda.
  EXPECT_EQ(order, "hud left upper locked squashed under popup ok ");
}

// The buttons a touch can reach are those the hit test finds at their own centres: "left" has
// "upper" over its centre, "under" the popup's panel; the rest cannot be clicked. Boxes are in
// top-left pixels, as taps are given.
TEST_F(WidgetHitTestTest, ReachableButtonsAreTheOnesTheHitTestFindsAtTheirCentres) {
  std::vector<std::string> names;
  for (const ReachableButton& b : ReachableButtons(app.scenes, kScreen)) {
    names.push_back(b.name);
    if (b.name == "ok") {
      EXPECT_EQ(b.box, (Rect{850, 50, 100, 100}));
    }
    EXPECT_EQ(FindButtonAt(app.scenes, {b.box.x + b.box.width / 2, kScreen.y - b.box.y - b.box.height / 2}, kScreen),
              b.button);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"upper", "ok"}));
  popup->Object().SwitchOff();
  names.clear();
  for (const ReachableButton& b : ReachableButtons(app.scenes, kScreen)) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"upper", "under"}));
}

}  // namespace
}  // namespace kindling
