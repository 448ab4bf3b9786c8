/*
 * Runs a small app with four labels on a canvas and checks that the finder reports exactly the
 * ones whose text is too wide or too tall for its box. The scene is registered, loaded and run for
 * one frame before the finder is asked, and the same font atlas supplies the glyph sizes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/app/app.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/text.hpp"
#include "render_gl/cut_text_finder.hpp"
#include "render_gl/font_atlas.hpp"

namespace kindling {
namespace {

TEST(CutTextFinderTest, NamesTheLabelsThatSpillOutOfTheirBoxesAndNoOthers) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  FontAtlas font;
  // The results depend on real glyph widths, so a font that does not build ends the test here.
  ASSERT_TRUE(font.Build(std::vector<unsigned char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
  App app;
  app.screenSize = {1080, 1920};
  app.scenes.Register("Labels", [](Scene& scene) {
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    const auto label = [&](const char* name, const char* text, Vec2 size) {
      SceneObject& o = scene.CreateObject(name, &root);
      o.AddComponent<RectLayout>(size);
      o.AddComponent<Text>(text).fontSize = 40.0f;
    };
    label("fits", "SPEED", {300, 60});
    label("tooWide", "LEVELCOMPLETE", {120, 60});        // one word wider than its box
    label("tooManyLines", "one two three four", {90, 50});  // wraps below its box
    label("wrapsInside", "one two", {200, 120});
  });
  ASSERT_TRUE(app.scenes.LoadNow("Labels"));
  app.Frame(1.0 / 60.0);
  const std::vector<std::string> cut = FindCutTexts(font, app.scenes, app.screenSize);
  // The whole list is compared, so the order counts too, and it is the order the labels were
  // created in.
  EXPECT_EQ(cut, (std::vector<std::string>{"tooWide: LEVELCOMPLETE", "tooManyLines: one two three four"}));
}

}  // namespace
}  // namespace kindling
