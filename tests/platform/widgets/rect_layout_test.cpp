#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {

void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST(CanvasTest, ScaleFactorFitsTheReferenceSizeOrBlendsWidthAndHeight) {
  struct Case {
    CanvasScale mode;
    float match;
    Vec2 screen;
    float scale;
  };
  const Case cases[] = {
      {CanvasScale::Fit, 0, {540, 960}, 0.5f},          {CanvasScale::Fit, 0, {1080, 1080}, 0.5625f},
      {CanvasScale::Fit, 0, {2160, 1920}, 1.0f},        {CanvasScale::MatchWidthOrHeight, 0, {540, 1920}, 0.5f},
      {CanvasScale::MatchWidthOrHeight, 1, {540, 1920}, 1.0f}, {CanvasScale::MatchWidthOrHeight, 0.5f, {540, 1920}, 0.70710678f},
      {CanvasScale::Fit, 0, {0, 0}, 1.0f},  // no screen yet
  };
  Canvas canvas;
  for (const Case& c : cases) {
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
}

class RectLayoutTest : public ::testing::Test {
 protected:
  SceneObject& Widget(const char* name, SceneObject* parent) {
    SceneObject& o = scene.CreateObject(name, parent);
    return o;
  }
  Rect ScreenRect(const SceneObject& o) const { return RectLayout::Place(o, screen).Screen(); }

  App app;
  Scene scene{"ui"};
  const Vec2 screen{540, 960};  // half the reference size: half a pixel per canvas unit
};

TEST_F(RectLayoutTest, AnchorsPivotOffsetAndSizeMakeTheScreenRectangle) {
  SceneObject& root = scene.CreateObject("canvas");
  root.AddComponent<Canvas>();
  SceneObject& panel = Widget("panel", &root);
  panel.AddComponent<RectLayout>().Stretch();
  // Pinned to the bottom middle, standing on its lower edge, lifted by 50 units.
  SceneObject& button = Widget("button", &panel);
  auto& b = button.AddComponent<RectLayout>(Vec2{300, 100});
  b.SetAnchors({0.5f, 0});
  b.pivot = {0.5f, 0};
  button.transform.SetLocalPosition({0, 50, 0});
  // Stretched inside the button with a 10-unit margin.
  SceneObject& label = Widget("label", &button);
  auto& l = label.AddComponent<RectLayout>();
  l.Stretch();
  l.sizeDelta = {-20, -20};
  // In the top right corner, 20 units in.
  SceneObject& corner = Widget("corner", &panel);
  auto& c = corner.AddComponent<RectLayout>(Vec2{100, 100});
  c.SetAnchors({1, 1});
  c.pivot = {1, 1};
  corner.transform.SetLocalPosition({-20, -20, 0});
  // A plain grouping object covers its parent.
  SceneObject& group = Widget("group", &panel);
  SceneObject& inGroup = Widget("in group", &group);
  inGroup.AddComponent<RectLayout>().Stretch();

  ExpectRect(ScreenRect(root), {0, 0, 540, 960});
  ExpectRect(ScreenRect(panel), {0, 0, 540, 960});
  ExpectRect(ScreenRect(button), {195, 25, 150, 50});
  ExpectRect(ScreenRect(label), {200, 30, 140, 40});
  ExpectRect(ScreenRect(corner), {480, 900, 50, 50});
  ExpectRect(ScreenRect(inGroup), {0, 0, 540, 960});
  ExpectRect(button.GetComponent<RectLayout>()->ScreenRect(screen), {195, 25, 150, 50});

  // A pop scales the button about its pivot, and its label with it.
  button.transform.SetLocalScale({2, 2, 1});
  ExpectRect(ScreenRect(button), {120, 25, 300, 100});
  ExpectRect(ScreenRect(label), {130, 35, 280, 80});
  // Squashed flat, as a tag before it grows in.
  button.transform.SetLocalScale({0, 1, 1});
  EXPECT_EQ(ScreenRect(button).width, 0.0f);
  EXPECT_FALSE(ScreenRect(button).Contains({270, 40}));
}

TEST_F(RectLayoutTest, AWidgetUnderNoCanvasLaysOutOnTheBareScreen) {
  SceneObject& loose = scene.CreateObject("loose");
  loose.AddComponent<RectLayout>(Vec2{100, 60});
  ExpectRect(ScreenRect(loose), {220, 450, 100, 60});
}

}  // namespace
}  // namespace kindling
