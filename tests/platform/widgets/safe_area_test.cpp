/*
 * Checks that a stretched widget with SafeArea shrinks to the part of the screen the insets leave
 * free. One loaded scene serves the whole table. The layout must therefore follow inset changes
 * from row to row, including edges that go back to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/app.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/safe_area.hpp"

namespace kindling {
namespace {

TEST(SafeAreaTest, KeepsItsWidgetOffTheCoveredEdgesAndIgnoresBadInsets) {
  struct Case {
    // The order is top, right, bottom, left: {0, 40, 0, 80} starts x at 80 and leaves a width of
    // 1000 - 80 - 40 = 880.
    ScreenInsets insets;
    Rect expected;  // screen pixels, bottom-left origin, of a 1000 x 2000 screen
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // In the last row the top inset is held at 0.4 * 2000 = 800, which leaves 1200; the negative and
  // NaN insets count as 0.
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 1000, 2000}},
      {{100, 0, 60, 0}, {0, 60, 1000, 1840}},         // a notch and a home bar
      {{0, 40, 0, 80}, {80, 0, 880, 2000}},           // landscape's side insets
      {{5000, -20, kNaN, 0}, {0, 0, 1000, 1200}},     // beyond 40% of the screen, negative, no number
  };
  App app;
  app.screenSize = {1000, 2000};
  app.scenes.Register("Screen", [](Scene& scene) {
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& safe = scene.CreateObject("SafeArea", &root);
    safe.AddComponent<RectLayout>().Stretch();
    safe.AddComponent<SafeArea>();
  });
  ASSERT_TRUE(app.scenes.LoadNow("Screen"));
  const SceneObject& safe = *app.scenes.Active()->Find("SafeArea");
  for (const Case& c : cases) {
    app.safeInsets = c.insets;
    app.Frame(1.0 / 60.0);
    const Rect r = RectLayout::Place(safe, app.screenSize).Screen();
    EXPECT_NEAR(r.x, c.expected.x, 0.5f) << c.insets.top;
    EXPECT_NEAR(r.y, c.expected.y, 0.5f) << c.insets.top;
    EXPECT_NEAR(r.width, c.expected.width, 0.5f) << c.insets.top;
    EXPECT_NEAR(r.height, c.expected.height, 0.5f) << c.insets.top;
  }
}

}  // namespace
}  // namespace kindling
