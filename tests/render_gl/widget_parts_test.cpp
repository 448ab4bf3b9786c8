/*
 * Checks that WidgetParts, which answers for an object's image, text, button and canvas, keeps
 * giving current answers while the scene changes around it. One WidgetParts is asked again after a
 * component is added, and after an object is destroyed and others are made.
 */
#include "render_gl/widget_parts.hpp"

#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

class WidgetPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("Ui", [](Scene&) {});
    app.scenes.LoadNow("Ui");
  }
  Scene& Ui() { return *app.scenes.Active(); }
  App app;
  WidgetParts parts;
};

// Kept parts follow what the objects hold: a component added later, a parent's button, and an
// object made where a destroyed one was.
TEST_F(WidgetPartsTest, KeptPartsFollowTheObjects) {
  SceneObject& canvas = Ui().CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& face = Ui().CreateObject("face", &canvas);
  const Image& image = face.AddComponent<Image>();
  SceneObject& label = Ui().CreateObject("label", &face);
  const Text& text = label.AddComponent<Text>("Go");

  EXPECT_EQ(parts.Of(face).image, &image);
  EXPECT_EQ(parts.Of(face).text, nullptr);
  EXPECT_EQ(parts.Of(label).text, &text);
  // Asked before the button exists, so that a kept null would show when the same question comes
  // again below.
  EXPECT_EQ(parts.OwningButton(label), nullptr);
  EXPECT_EQ(parts.CanvasOf(label), canvas.GetComponent<Canvas>());

  const Button& button = face.AddComponent<Button>();
  EXPECT_EQ(parts.Of(face).button, &button);
  EXPECT_EQ(parts.OwningButton(label), &button);
  EXPECT_EQ(parts.Of(face).image, &image);

  Ui().Destroy(label);
  // The frame lets the destruction take effect before new objects are made.
  app.Frame(1.0 / 60.0);
  // Several tries, as the allocator need not hand out the freed address at once; the answers must
  // hold whichever address comes.
  for (int i = 0; i < 8; ++i) {
    SceneObject& other = Ui().CreateObject("other");
    const Image& otherImage = other.AddComponent<Image>();
    EXPECT_EQ(parts.Of(other).image, &otherImage);
    EXPECT_EQ(parts.Of(other).text, nullptr);
    EXPECT_EQ(parts.CanvasOf(other), nullptr);
  }
}

}  // namespace
}  // namespace kindling
