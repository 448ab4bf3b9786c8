/*
 * Checks that a placement watch reports a change once for each input that placing depends on, and
 * stays quiet for the rest. Each case builds its own small widget tree, looks twice to settle the
 * watch, makes one edit and looks twice more. The watch keeps what it saw between looks, so the
 * order of the calls matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/app.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/placement_watch.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {

// A canvas, a panel on it, and on the panel a bar and a pulsing offer counted at its largest.
struct Widgets {
  // Members initialise in the order declared, and the references below call into earlier ones, so
  // a parent has to stay above its children.
  App app;
  Scene scene{"ui"};
  SceneObject& root = scene.CreateObject("canvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  SceneObject& panel = scene.CreateObject("panel", &root);
  RectLayout& panelLayout = panel.AddComponent<RectLayout>();
  SceneObject& bar = scene.CreateObject("bar", &panel);
  RectLayout& barLayout = bar.AddComponent<RectLayout>(Vec2{300, 100});
  SceneObject& offer = scene.CreateObject("offer", &panel);
  PlacementWatch watch;
  // The flag says whether the object's exact scale counts: the bar's going to 1.1 is a change, the
  // offer's going to 1.2 is not, though the offer's going to 0 still is.
  const PlacementWatch::Watched watched[2] = {{&bar, true}, {&offer, false}};
  Vec2 screen{540, 960};

  // Passes the current screen on every look, so a case can resize it just by assigning the field.
  bool Changed() { return watch.Changed(watched, screen); }
};

TEST(PlacementWatch, SeesEveryChangePlacingReadsAndNothingElse) {
  const struct {
    std::string what;
    std::function<void(Widgets&)> change;
    bool changed;
  } cases[] = {
      {"nothing", [](Widgets&) {}, false},
      {"the screen", [](Widgets& w) { w.screen = {1080, 1920}; }, true},
      {"the canvas's reference", [](Widgets& w) { w.canvas.referenceSize = {720, 1280}; }, true},
      {"the canvas's mode", [](Widgets& w) { w.canvas.scaleMode = CanvasScale::MatchWidthOrHeight; }, true},
      {"a parent's anchors", [](Widgets& w) { w.panelLayout.anchorMax = {1, 0.5f}; }, true},
      {"a parent's scale", [](Widgets& w) { w.panel.transform.SetLocalScale({2, 2, 1}); }, true},
      {"a parent's on flag", [](Widgets& w) { w.panel.SwitchOff(); }, true},
      {"the bar's size", [](Widgets& w) { w.barLayout.sizeDelta.y = 120; }, true},
      {"the bar's pivot", [](Widgets& w) { w.barLayout.pivot = {0, 0}; }, true},
      {"the bar's position", [](Widgets& w) { w.bar.transform.SetLocalPosition(w.bar.transform.LocalPosition().WithY(5)); }, true},
      {"the bar's scale", [](Widgets& w) { w.bar.transform.SetLocalScale(w.bar.transform.LocalScale().WithX(1.1f)); }, true},
      {"the bar's parent", [](Widgets& w) { w.bar.SetParent(&w.root); }, true},
      {"the offer's pulse", [](Widgets& w) { w.offer.transform.SetLocalScale({1.2f, 1.2f, 1}); }, false},
      {"the offer's scale to nothing", [](Widgets& w) { w.offer.transform.SetLocalScale({0, 0, 1}); }, true},
      {"the offer's position", [](Widgets& w) { w.offer.transform.SetLocalPosition(w.offer.transform.LocalPosition().WithX(30)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh so that no edit or remembered look leaks into the next case.
    Widgets w;
    EXPECT_TRUE(w.Changed()) << "the first look";
    EXPECT_FALSE(w.Changed());
    c.change(w);
    EXPECT_EQ(w.Changed(), c.changed);
    EXPECT_FALSE(w.Changed()) << "once seen, a change is not seen again";
  }
}

}  // namespace
}  // namespace kindling
