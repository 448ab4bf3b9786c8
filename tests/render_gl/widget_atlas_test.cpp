/*
 * Loads the sprite sheet made by the build and checks it against the art folder, then checks that
 * faulty sheets are refused and that sprites turn into the right quads. A sheet is a PNG with a
 * JSON index beside it, added to an atlas that has been built first or handed over in the same
 * Build call. The art test goes from the source files to the atlas and then compares the counts,
 * so a missing sprite and a surplus one both fail.
 */
#include "render_gl/widget_atlas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/widgets/image.hpp"
#include "render_gl/ui_mesh.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so a missing sheet only shows
// up when the atlas refuses it.
std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kSheet = fs::path(KINDLING_BUILT_ASSETS) / "ui-atlas";

// The build rasterises every SVG of the art folder into the sheet, and the atlas finds each by
// its file's name with its pixels in the art rows.
TEST(WidgetAtlas, HoldsEverySpriteOfTheArtFolder) {
  WidgetAtlas atlas;
  std::string error;
  atlas.Build({});
  ASSERT_TRUE(atlas.AddSheet(Bytes(kSheet.string() + ".png"), Text(kSheet.string() + ".json"), error)) << error;
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(KINDLING_ASSETS_DIR) / "art")) {
    if (entry.path().extension() != ".svg") continue;
    ++sources;
    const AtlasSprite* sprite = atlas.FindSprite(entry.path().stem().string());
    ASSERT_NE(sprite, nullptr) << entry.path();
    // It lies in the art rows and something is drawn in it.
    const int x0 = static_cast<int>(sprite->uv.x * WidgetAtlas::kSize), y0 = static_cast<int>(sprite->uv.y * WidgetAtlas::kSize);
    const int w = static_cast<int>(sprite->uv.width * WidgetAtlas::kSize), h = static_cast<int>(sprite->uv.height * WidgetAtlas::kSize);
    // The art occupies the last kArtRows rows of the atlas, so a sprite that starts higher would
    // lie among the rows kept for other content.
    EXPECT_GE(y0, WidgetAtlas::kSize - FontAtlas::kArtRows) << entry.path();
    // Counts the pixels whose alpha, the fourth byte of each, is not zero. More than a tenth of
    // the rectangle must be drawn: over 1000 pixels for a sprite of 100 x 100.
    int covered = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) covered += atlas.Rgba()[static_cast<std::size_t>(y * WidgetAtlas::kSize + x) * 4 + 3] > 0;
    EXPECT_GT(covered, w * h / 10) << entry.path();
  }
  EXPECT_EQ(atlas.SpriteCount(), static_cast<std::size_t>(sources));
  EXPECT_EQ(atlas.FindSprite("no_such_sprite"), nullptr);
}

TEST(WidgetAtlas, ASheetThatCannotBeReadIsRefusedWithItsReason) {
  const std::vector<unsigned char> png = Bytes(kSheet.string() + ".png");
  struct Case {
    std::vector<unsigned char> png;
    std::string index;
    std::string reason;
  };
  // Each case has a single fault, so the reason can only come from that one: the first pairs bad
  // image bytes with a valid index, the others a good image with a bad index. In the last, two
  // borders of 11 need 22 pixels, but the sprite has only 20.
  const Case cases[] = {
      {{'n', 'o', 'p', 'e'}, R"({"sprites": {}})", "no PNG"},
      {png, "[]", "not a JSON object"},
      {png, R"({"sprites": {"coin": {"x": 0, "y": 0, "w": 4000, "h": 8, "slice": 0}}})", "\"coin\" lies outside"},
      {png, R"({"sprites": {"card": {"x": 0, "y": 0, "w": 20, "h": 20, "slice": 11}}})", "bad border"},
  };
  for (const Case& c : cases) {
    WidgetAtlas atlas;
    atlas.Build({});
    std::string error;
    EXPECT_FALSE(atlas.AddSheet(c.png, c.index, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused sheet must leave no sprites behind, not even some of them.
    EXPECT_EQ(atlas.SpriteCount(), 0u);
  }
}

// A nine-slice sprite keeps its border at one canvas unit a sheet pixel, however it is stretched;
// a whole sprite maps its full rectangle.
TEST(WidgetAtlas, SpritesDrawAsNineSlicesOrWhole) {
  WidgetAtlas atlas;
  atlas.Build({}, Bytes(kSheet.string() + ".png"), Text(kSheet.string() + ".json"));
  const AtlasSprite* card = atlas.FindSprite("card");
  ASSERT_NE(card, nullptr);
  ASSERT_GT(card->slicePixels, 0);
  UiMesh mesh;
  Image image;
  image.sprite = "card";
  mesh.AddImage(atlas, {0, 0, 600, 300}, image, {1, 1, 1, 1}, 0.5f);
  ASSERT_EQ(mesh.vertices.size(), 9u * 6u);
  // The last argument of AddImage scales the border, so at 0.5 a border of 12 sheet pixels would
  // be 6 units wide. The texture step stays the full border, whatever the scale.
  EXPECT_FLOAT_EQ(mesh.vertices[1].x - mesh.vertices[0].x, card->slicePixels * 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices[1].u - mesh.vertices[0].u, card->sliceU);
  mesh.Clear();
  image.sprite = "coin";
  const AtlasSprite* coin = atlas.FindSprite("coin");
  mesh.AddImage(atlas, {10, 10, 80, 80}, image, {1, 1, 1, 1}, 0.5f);
  ASSERT_EQ(mesh.vertices.size(), 6u);
  EXPECT_FLOAT_EQ(mesh.vertices[0].u, coin->uv.x);
  // Vertex 2 is the upper right corner. Its v is the rectangle's own y, the smallest one, because
  // v grows down the sheet while screen y grows upwards.
  EXPECT_FLOAT_EQ(mesh.vertices[2].u, coin->uv.x + coin->uv.width);
  EXPECT_FLOAT_EQ(mesh.vertices[2].v, coin->uv.y);  // the top edge
}

}  // namespace
}  // namespace kindling
