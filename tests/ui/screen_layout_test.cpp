/*
 * Checks how the screen layout file is read: what a faulty file reports, how anchors, styles and
 * landscape places become node layouts, and that a missing file still allows a screen. Parse takes
 * text and gives either a layout or an error message; Load takes a path, and its layout can be
 * built on even when the file was bad. A layout also keeps track of the nodes it is asked for, so
 * Problems is complete only after they have been requested, by hand or by building the screen.
 */
#include "ui/screen_layout.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "scenes/gameplay_screen_builder.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

// Wraps the given sections in an otherwise valid file with one colour and one style. A test that
// brings its own styles or palette repeats that key, and the later section is read too, as the
// button style further down shows.
std::string Layout(const std::string& sections) {
  return R"({"format": 1, "palette": {"ink": "#2b1a10"}, "styles": {"card": {"sprite": "card", "color": "ink"}}, )" +
         sections + "}";
}

// Each mistake is reported with where it is, so a tuner finds it without reading code.
TEST(ScreenLayoutFile, ReportsEveryMistakeWithItsPlace) {
  struct Case {
    std::string json;
    std::string message;
  };
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"format": 2, "nodes": {}})", "format: expected 1"},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "color": "#12345"}})"), "nodes.a.color: \"#12345\" is neither"},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "color": "teal"}})"), "nodes.a.color: \"teal\" is neither a palette name"},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "style": "round"}})"), "nodes.a.style: unknown style \"round\""},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "anchor": "middle"}})"), "nodes.a.anchor: unknown point \"middle\""},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "sise": [1, 1]}})"), "nodes.a.sise: unknown node field"},
      {Layout(R"("nodes": {"a": {"size": [0, 40]}})"), "nodes.a.size: a pinned node needs a size above 0"},
      {Layout(R"("nodes": {"a": {"position": [1]}})"), "nodes.a.position: expected [x, y]"},
      {Layout(R"("nodes": {"a": {"size": [1, 1], "hiddenPosition": "up"}})"), "nodes.a.hiddenPosition: expected [x, y]"},
      {Layout(R"("styles": {"b": {"color": {"pressed": "ink"}}}, "nodes": {})"), "a colour for each state needs at least \"normal\""},
      {Layout(R"("styles": {"b": {"color": {"normal": "ink", "hover": "ink"}}}, "nodes": {})"), "unknown state \"hover\""},
      {Layout(R"("palette": {"x": "red"}, "nodes": {})"), "palette.x: expected \"#rrggbb\""},
      {Layout(R"("extra": 1, "nodes": {})"), "extra: unknown section"},
      {Layout(R"("reference": [0, 10], "nodes": {})"), "reference: expected two sizes above 0"},
      {Layout(R"("nodes": {}, "landscape": {"minAspect": 1.3, "nodes": {"ghost": {"size": [1, 1]}}})"),
       "landscape.nodes.ghost: no such node to place"},
      {Layout(R"("nodes": {"a": {"size": [1, 1]}}, "landscape": {"minAspect": 1.3, "nodes": {"a": {"style": "card"}}})"),
       "landscape.nodes.a.style: a landscape place takes only"},
      {Layout(R"("nodes": {}, "landscape": {"reference": [1920, 1080]})"), "landscape.minAspect: missing"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the one before cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(ScreenLayout::Parse(c.json, error).has_value()) << c.json;
    // Only a fragment has to match: the place and the kind of mistake are fixed, the rest of the
    // wording is free.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\ngave: " << error;
  }
}

TEST(ScreenLayoutFile, ReadsPlacesLooksAndStatesAndNotesMissingAndUnusedNodes) {
  std::string error;
  auto layout = ScreenLayout::Parse(Layout(R"("styles": {"button": {"sprite": "button", "color": {"normal": "#ffffff", "disabled": "ink"},
                                                        "text": "ink", "outline": "#000000cc", "outlineWidth": 4}},
                                             "nodes": {"price": {"anchor": "topRight", "position": [-10, -20], "size": [200, 80], "style": "button"},
                                                       "panelWindow": {"stretch": true, "size": [-40, -40]},
                                                       "stray": {"size": [5, 5]}})"),
                                    error);
  ASSERT_TRUE(layout) << error;
  const NodeLayout& price = layout->Node("price");
  // topRight becomes (1, 1), so y grows upwards, and the position (-10, -20) puts the node's own
  // corner 10 to the left of and 20 below that point.
  EXPECT_EQ(price.anchorMin, (Vec2{1, 1}));
  EXPECT_EQ(price.pivot, (Vec2{1, 1}));  // an edge-pinned node turns about its edge
  EXPECT_EQ(price.position, (Vec2{-10, -20}));
  const WidgetStyle* style = layout->Style(price.style);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->face->normal, (Color{1, 1, 1, 1}));
  EXPECT_EQ(style->face->pressed, style->face->normal);  // states not given take the normal one
  // The disabled colour names the palette's ink, #2b1a10, so its red is 0x2b / 255, or 43 / 255,
  // about 0.169.
  EXPECT_NEAR(style->face->disabled.r, 0x2b / 255.0f, 1e-6f);
  // A colour of eight digits ends with its opacity: cc is 204, and 204 / 255 = 0.8.
  EXPECT_NEAR(style->outline.a, 0xcc / 255.0f, 1e-6f);
  // A node may stand for every node of its kind.
  EXPECT_EQ(layout->Node("shopPanelWindow", "panelWindow").anchorMax, (Vec2{1, 1}));
  // Asking for a node the file lacks is not fatal but is remembered. It is listed before stray,
  // which nobody asked for; panelWindow is not listed, since the shop's window used it by kind.
  layout->Node("nowhere");
  const auto problems = layout->Problems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "no node nowhere");
  EXPECT_EQ(problems[1], "node stray is not on the screen (misspelt?)");
}

// A landscape place moves a node and keeps what it does not name: its look and the rest of
// its place.
TEST(ScreenLayoutFile, ALandscapePlaceIsLaidOverItsNode) {
  std::string error;
  auto layout = ScreenLayout::Parse(Layout(R"("nodes": {"bar": {"anchor": "bottom", "position": [0, 10], "size": [300, 80], "style": "card"},
                                                        "panelWindow": {"size": [900, 1200]}, "still": {"size": [5, 5]}},
                                             "landscape": {"minAspect": 1.3, "reference": [1920, 1200],
                                                           "nodes": {"bar": {"anchor": "right"}, "panelWindow": {"size": [900, 1100]}}})"),
                                    error);
  ASSERT_TRUE(layout) << error;
  EXPECT_EQ(layout->LandscapeAspect(), 1.3f);
  EXPECT_EQ(layout->LandscapeReference(), (Vec2{1920, 1200}));
  // Requesting the node itself, before its landscape place, also keeps it out of the unused nodes
  // in the last check.
  layout->Node("bar");
  const NodeLayout* bar = layout->LandscapeNode("bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->anchorMin, (Vec2{1, 0.5f}));
  EXPECT_EQ(bar->pivot, (Vec2{1, 0.5f}));  // follows the new anchor
  // Same numbers, new meaning: (0, 10) was measured from the bottom edge and is now an offset from
  // the middle of the right edge.
  EXPECT_EQ(bar->position, (Vec2{0, 10}));
  EXPECT_EQ(bar->size, (Vec2{300, 80}));
  EXPECT_EQ(bar->style, "card");
  // By kind, as the node itself.
  layout->Node("shopPanelWindow", "panelWindow");
  ASSERT_NE(layout->LandscapeNode("shopPanelWindow", "panelWindow"), nullptr);
  EXPECT_EQ(layout->LandscapeNode("shopPanelWindow", "panelWindow")->size, (Vec2{900, 1100}));
  layout->Node("still");
  // A node without a landscape place gives null, and that is not reported as a problem.
  EXPECT_EQ(layout->LandscapeNode("still"), nullptr);
  EXPECT_TRUE(layout->Problems().empty());
}

TEST(ScreenLayoutFile, AMissingOrBrokenFileStillGivesAScreen) {
  const fs::path broken = fs::temp_directory_path() / "kindling-broken-layout.json";
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before Load opens it.
  std::ofstream(broken) << R"({"format": 1, "nodes": {"a": {"color": "nope"}}})";
  for (const fs::path& path : {broken, fs::temp_directory_path() / "kindling-no-such-layout.json"}) {
    ScreenLayout layout = ScreenLayout::Load(path.string());
    App app;
    // The screen is built on whatever Load gave, and must exist for the broken file as well as for
    // the absent one. The trouble shows in Problems instead.
    app.scenes.Register("GamePlay", [&](Scene& s) { EXPECT_NE(BuildGamePlayScreen(s, layout).gui, nullptr); });
    EXPECT_TRUE(app.scenes.LoadNow("GamePlay"));
    EXPECT_FALSE(layout.Problems().empty());
  }
  fs::remove(broken);
}

// The shipped screen uses every node of its file, finds every node it asks for, and draws only
// sprites that have an SVG source.
TEST(ScreenLayoutFile, TheShippedLayoutIsWholeAndItsSpritesHaveSources) {
  ScreenLayout layout = ScreenLayout::Load(std::string(KINDLING_ASSETS_DIR) + "/screens/gameplay.json");
  App app;
  app.scenes.Register("GamePlay", [&](Scene& s) { BuildGamePlayScreen(s, layout); });
  ASSERT_TRUE(app.scenes.LoadNow("GamePlay"));
  // Loading the scene built the screen and so requested its nodes; before that, the file's nodes
  // would count as unused. The front() is evaluated only when the check fails, so an empty list is
  // never read.
  EXPECT_TRUE(layout.Problems().empty()) << layout.Problems().front();
  std::set<std::string> sprites;
  for (const auto& [name, style] : layout.Styles()) {
    if (!style.sprite.empty()) sprites.insert(style.sprite);
    // A shadow sprite counts only for a style that has a shadow.
    if (style.shadow) sprites.insert(style.shadowSprite);
  }
  std::string error;
  std::ifstream in(std::string(KINDLING_ASSETS_DIR) + "/screens/gameplay.json");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The raw text is searched as well, to find sprites named outside the styles, such as the off
  // looks. The match is literal, with exactly one space after the colon; a name written otherwise
  // is passed over here.
  for (const std::string key : {"\"sprite\": \"", "\"spriteOff\": \""}) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      const std::size_t begin = at + key.size();
      // For "sprite": "card" the key is 11 characters long, so begin is at the c, the next quote
      // is 4 further on, and card is inserted.
      sprites.insert(text.substr(begin, text.find('"', begin) - begin));
    }
  }
  // These two names guard the text search itself: if it stopped matching the file's spelling, this
  // would fail instead of fewer sprites being checked unnoticed.
  EXPECT_TRUE(sprites.contains("sound_off") && sprites.contains("vibration_off"));  // the switches' off looks
  for (const std::string& sprite : sprites) {
    EXPECT_TRUE(fs::exists(fs::path(KINDLING_ASSETS_DIR) / "art" / (sprite + ".svg"))) << sprite;
  }
}

}  // namespace
}  // namespace kindling
