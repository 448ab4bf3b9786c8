/*
 * Builds a FontAtlas from a font file on disk and checks the glyph quads LayoutText places in a
 * box, along with the widths, the fitted size and the UTF-8 decoding. The fixture's tests share
 * one atlas and often measure the rectangle around all quads. The last test uses an atlas whose
 * Build failed, which must still serve plain boxes. Screen y grows upward throughout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/widgets/text.hpp"
#include "render_gl/text_layout.hpp"

namespace kindling {
namespace {

// The atlas is built once for the suite, while each test gets its own quads vector.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    font = new FontAtlas();
    ASSERT_TRUE(font->Build(bytes));
  }
  static void TearDownTestSuite() { delete font; }

  static Rect Bounds(const std::vector<GlyphQuad>& quads) {
    // Starts from the first quad, so quads must not be empty.
    Rect b = quads.front().screen;
    for (const GlyphQuad& q : quads) {
      b = Rect::FromMinMax({std::min(b.x, q.screen.x), std::min(b.y, q.screen.y)},
                           {std::max(b.Max().x, q.screen.Max().x), std::max(b.Max().y, q.screen.Max().y)});
    }
    return b;
  }

  static FontAtlas* font;
  std::vector<GlyphQuad> quads;
};
FontAtlas* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, EachAlignmentPutsTheTextAtItsSideOfTheBox) {
  // x, y, width and height: the box spans 100 to 700 across and 200 to 500 up, with its centre at
  // (400, 350).
  const Rect box{100, 200, 600, 300};
  struct Case {
    TextAlignment alignment;
    int column, row;  // -1 low side, 0 middle, 1 high side
  };
  const Case cases[] = {{TextAlignment::TopLeft, -1, 1},    {TextAlignment::Top, 0, 1},    {TextAlignment::TopRight, 1, 1},
                        {TextAlignment::Left, -1, 0},       {TextAlignment::Center, 0, 0}, {TextAlignment::Right, 1, 0},
                        {TextAlignment::BottomLeft, -1, -1}, {TextAlignment::Bottom, 0, -1}, {TextAlignment::BottomRight, 1, -1}};
  for (const Case& c : cases) {
    LayoutText(*font, "Hire $9.9M", 40, box, c.alignment, quads);
    ASSERT_FALSE(quads.empty());
    const Rect b = Bounds(quads);
    const float slack = 12;
    if (c.column < 0) { EXPECT_NEAR(b.x, box.x, slack); }
    if (c.column > 0) { EXPECT_NEAR(b.Max().x, box.Max().x, slack); }
    if (c.column == 0) { EXPECT_NEAR(b.Center().x, box.Center().x, slack); }
    if (c.row > 0) { EXPECT_NEAR(b.Max().y, box.Max().y, slack); }
    if (c.row < 0) { EXPECT_NEAR(b.y, box.y, slack); }
    if (c.row == 0) { EXPECT_NEAR(b.Center().y, box.Center().y, slack); }
  }
}

TEST_F(TextLayoutTest, LongLinesWrapAtSpacesAndNewlinesBreak) {
  const Rect box{0, 0, 300, 400};
  LayoutText(*font, "one two three four five six", 40, box, TextAlignment::TopLeft, quads);
  const Rect wrapped = Bounds(quads);
  EXPECT_LE(wrapped.width, box.width + 1);
  EXPECT_GT(wrapped.height, 55);  // more than one line of 40
  // The words have 3 + 3 + 5 + 4 + 4 + 3 letters.
  EXPECT_EQ(quads.size(), 22u);   // every letter drawn, no spaces
  LayoutText(*font, "a\nb", 40, box, TextAlignment::TopLeft, quads);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[0].screen.x, quads[1].screen.x, 4);
  EXPECT_GT(quads[0].screen.y, quads[1].screen.y + 30);
  // One word wider than the box stays whole on its line.
  LayoutText(*font, "unbreakable", 40, {0, 0, 50, 100}, TextAlignment::Left, quads);
  EXPECT_EQ(quads.size(), 11u);
}

// A label that shrinks to fit its box stays on one line: its last word never drops below.
TEST_F(TextLayoutTest, AShrunkLabelStaysOnOneLineAtEveryWidth) {
  Text label("add 15 min");
  label.shrinkToFit = true;
  int wrapped = 0;
  // The odd step tries some 540 widths, nearly all fractional, where rounding could make a size
  // that was fitted to the box measure a hair too wide when laid out.
  for (float width = 40; width < 240; width += 0.37f) {
    const Rect box{0, 0, width, 60};
    const float size = FittedTextSize(*font, label, 40, 0, box);
    LayoutText(*font, label.text, size, box, TextAlignment::Center, quads);
    ASSERT_FALSE(quads.empty());
    const Rect b = Bounds(quads);
    // Two lines of text would stand taller than one and a half times the size, which a single line
    // does not reach.
    wrapped += b.height > size * 1.5f ? 1 : 0;
  }
  EXPECT_EQ(wrapped, 0) << "widths at which a word went to a second line";
}

TEST_F(TextLayoutTest, SizeScalesTheTextAndMissingCharactersShowAsQuestionMarks) {
  EXPECT_NEAR(MeasureText(*font, "1.25K", 80), 2 * MeasureText(*font, "1.25K", 40), 0.01f);
  // A character outside the set comes out as '?', the same width.
  EXPECT_NEAR(MeasureText(*font, "a\xE4\xB8\xAD", 40), MeasureText(*font, "a?", 40), 0.01f);
  EXPECT_NEAR(MeasureText(*font, "3 \xC3\x97 4", 40), MeasureText(*font, "3 x 4", 40), 12.0f);  // × is in the set
  EXPECT_NE(font->Find(U'\u00D7'), font->Find(U'?'));
}

TEST(TextDecodeTest, BrokenUtf8GivesReplacementsAndNeverRunsPastTheEnd) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  // C3 A9 decodes as 3 × 64 + 41 = 0xE9. A sequence cut short gives one 0xFFFD for all its bytes,
  // and after a bad byte decoding goes on with the next one. The last literal is split because
  // \xFFa would be read as a single hex escape.
  const Case cases[] = {{"A\xC3\xA9", {U'A', 0xE9}},
                        {"\xE2\x9C\x93", {0x2713}},
                        {"\xF0\x9F\x94\xA5", {0x1F525}},
                        {"\xC3", {0xFFFD}},
                        {"\xE2\x9C", {0xFFFD}},
                        {"\xFF" "a", {0xFFFD, U'a'}}};
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // NextCodepoint moves pos itself, so the loop ends only if broken input advances it too.
    for (std::size_t pos = 0; pos < c.text.size();) got.push_back(NextCodepoint(c.text, pos));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(TextLayoutWithoutFontTest, AnUnreadableFontDrawsNoTextButKeepsTheBoxes) {
  FontAtlas broken;
  // Garbage, and a real font cut short: neither may be read past its end.
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  std::vector<unsigned char> truncated{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  truncated.resize(4000);
  EXPECT_FALSE(broken.Build(std::vector<unsigned char>(100, 7)));
  EXPECT_FALSE(broken.Build(truncated));
  std::vector<GlyphQuad> quads;
  LayoutText(broken, "1.25K", 40, {0, 0, 100, 100}, TextAlignment::Center, quads);
  EXPECT_TRUE(quads.empty());
  // The white texel must be there even after Build has failed twice. Its uv runs from 0 to 1 and
  // is scaled to a pixel, found in the row-by-row array at y × kSize + x.
  const Vec2 white = broken.WhiteUv();
  const int x = static_cast<int>(white.x * FontAtlas::kSize), y = static_cast<int>(white.y * FontAtlas::kSize);
  EXPECT_EQ(broken.Pixels()[static_cast<std::size_t>(y * FontAtlas::kSize + x)], 255);
}

}  // namespace
}  // namespace kindling
