/*
 * Builds templates from small drawings written as text and checks the layout that comes out. The
 * tests cover repeatable output, figures of very different shapes, the limit on the number of
 * pieces, the messages of the layout check and the routes around a figure. Most of them go from
 * source text through BuildLevel or the support helper to a LevelTemplate; the route test calls
 * the planner's geometry directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "level_test_support.hpp"
#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_geometry.hpp"
#include "scenes/levels/level_layout_check.hpp"
#include "scenes/levels/level_layout_planner.hpp"
#include "scenes/levels/level_source.hpp"
#include "scenes/levels/level_template_json.hpp"

namespace kindling {
namespace {

// Two separate builds must write the same text, since the shipped templates are compared with a
// fresh build as whole strings.
TEST(LevelBuilder, SameSourceGivesTheSameFile) {
  std::string a = WriteLevelTemplate(test::BuildFromText(test::kFrameSource));
  std::string b = WriteLevelTemplate(test::BuildFromText(test::kFrameSource));
  EXPECT_EQ(a, b);
}

TEST(LevelBuilder, LayoutFitsFiguresOfAnyShape) {
  struct Case {
    const char* what;
    std::string source;
  };
  const std::vector<Case> cases = {
      {"eleven sticks", "number 1\nname A\nkind MatchSticksState\nline Red\n0,0 11,0\nend\n"},
      {"one nail", "number 1\nname A\nkind NailState\npoints Red\n0,0\nend\n"},
      {"tall pole", "number 1\nname A\nkind MatchSticksState\nline Red\n0,0 0,30\nend\n"},
      {"long wall", "number 1\nname A\nkind MatchSticksState\nline Red\n0,0 40,0\nend\n"},
      {"far flung", "number 1\nname A\nkind MatchSticksState\nline Red\n-20,-20 -14,-20\nend\nline Blue\n30,25 36,25\nend\n"},
      {"ring of nails", "number 1\nname A\nkind NailState\ncircle Black center=0,0 radius=4\n"},
      {"rocket grid", "number 1\nname A\nkind RocketState\npalette\nR Red\nend\ngrid\nRRRR\nR..R\nRRRR\n.RR.\nend\n"},
      {"candle line", "number 1\nname A\nkind Candle\nline Yellow\n0,0 6,3\nend\n"},
      {"jigsaw block", "number 1\nname A\nkind Jigsaw\npalette\nG SquareGreen\nend\ngrid cell=2\nGGGG\nGGGG\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelTemplate level = test::BuildFromText(c.source);
    ASSERT_FALSE(level.slots.empty());
    EXPECT_TRUE(CheckLevelLayout(level).empty());
    GroundBox figure = BoundsOf(level.slots);
    // The builder moves the drawing so that its bounds are centred on the origin. The far flung
    // case is drawn from -20 to 36 in x and -20 to 25 in z, so it has to shift by about -8 and
    // -2.5.
    EXPECT_NEAR(figure.Center().x, 0.0f, 0.01f);
    EXPECT_NEAR(figure.Center().z, 0.0f, 0.01f);
    // These minimums hold for the single nail as well as for the long wall, so a small figure does
    // not get a shorter queue or fewer final places.
    EXPECT_GE(level.paths.pathTowardsMatchStick.size(), 11u);
    EXPECT_GE(level.finalDestinationPoints.size(), 10u);
    // The rocket and candle sections are optional and must be present for their own kind and
    // absent for the others.
    EXPECT_EQ(level.rockets.has_value(), level.currentLevelStateLevel == CurrentLevelState::RocketState);
    EXPECT_EQ(level.candles.has_value(), level.currentLevelStateLevel == CurrentLevelState::Candle);
    EXPECT_EQ(level.box.kind == BoxKind::RocketBox, level.currentLevelStateLevel == CurrentLevelState::RocketState);
  }
}

TEST(LevelBuilder, ADrawingOfTooManyPiecesIsRefusedWithoutExpandingIt) {
  std::string grid = "number 1\nname A\nkind RocketState\npalette\nR Red\nend\ngrid\n";
  // A thousand rows of a thousand cells ask for a million pieces, far above the limit of 2000.
  for (int row = 0; row < 1000; ++row) grid += std::string(1000, 'R') + "\n";
  grid += "end\n";
  const std::string sources[] = {
      grid,
      "number 1\nname A\nkind MatchSticksState\nline Red\n0,0 100000000,0\nend\n",
      "number 1\nname A\nkind NailState\ncircle Black center=0,0 radius=100000000\n",
  };
  for (const std::string& text : sources) {
    // The trace shows only the first 60 characters, because the grid source is about a million
    // characters long.
    SCOPED_TRACE(text.substr(0, 60));
    LevelSourceRead read = ReadLevelSource(text, "big.txt");
    // Reading must succeed: the text is well formed, and it is BuildLevel that refuses it for its
    // size.
    ASSERT_TRUE(read.source) << read.error;
    LevelBuild build = BuildLevel(*read.source);
    EXPECT_FALSE(build.level);
    EXPECT_NE(build.error.find("the drawing lays more than 2000 pieces"), std::string::npos) << build.error;
  }
}

TEST(LevelBuilder, LayoutCheckCatchesWalksAndPiecesInTheWay) {
  const LevelTemplate good = test::BuildFromText(test::kFrameSource);
  ASSERT_TRUE(CheckLevelLayout(good).empty());
  // A copy of the first slot's place, which the cases below use to put something on top of the
  // figure.
  const LevelPoint onFigure = good.slots[0].position;
  struct Case {
    const char* what;
    std::function<void(LevelTemplate&)> breakIt;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"visitor through the picture",
       [&](LevelTemplate& l) { l.paths.vipGoingPath.insert(l.paths.vipGoingPath.begin(), LevelPoint{0, 0, 5}); },
       "paths.vipGoingPath[0]: the walk there passes over slots["},
      {"box on the picture", [&](LevelTemplate& l) { l.box.position = onFigure; },
       "box.position: the box stands on or against slots[0]"},
      {"line away from the box", [&](LevelTemplate& l) { l.paths.pathTowardsMatchStick[0].x += 5; },
       "paths.pathTowardsMatchStick[0]: the pick-up place must be within 2 of the box"},
      {"strike point on a stick", [&](LevelTemplate& l) { l.currentBurnStickPosition.position = onFigure; },
       "currentBurnStickPosition: lies on slots[0]"},
      {"too few pieces to burn", [](LevelTemplate& l) { l.slots.resize(10); },
       "slots: a picture that burns needs at least 11 pieces"},
      {"no walk in for the fire character", [](LevelTemplate& l) { l.paths.characterComingPath.clear(); },
       "paths.characterComingPath: the fire character needs this walk"},
      {"camera looking away", [&](LevelTemplate& l) { l.cameraPosition.rotation.y = 180; },
       "cameraPosition.rotation: the camera does not look at the picture"},
      {"exit walk over the box",
       [&](LevelTemplate& l) {
         // The queue ends 2 beyond the box in z and the exit walk starts 2 before it, so the
         // straight leg between them crosses the box. With the box at x 6, z 1 it runs from (6.1,
         // 3) to (6, -1).
         LevelPoint box = l.box.position;
         l.paths.exitBasePoint[0] = {box.x, 0, box.z - 2};
         l.paths.pathTowardsMatchStick.back() = {box.x + 0.1f, 0, box.z + 2};
       },
       "the walk there passes over the box"},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy of the good template, so the breaks do not add up.
    LevelTemplate broken = good;
    c.breakIt(broken);
    std::string all;
    for (const std::string& p : CheckLevelLayout(broken)) all += p + "\n";
    // The message is searched for in all the reported problems, because one change may break more
    // than one rule.
    EXPECT_NE(all.find(c.message), std::string::npos) << c.what << "\n got: " << all;
  }
}

TEST(LevelBuilder, RoutesGoRoundTheFigure) {
  // The box spans -2 to 2 in x and -1 to 1 in z. The straight lines of the first, second and
  // fourth case run through its middle; the third already passes clear of it, at z 1.5 where x is
  // -2.
  GroundBox keepOut;
  keepOut.Include(GroundPoint{-2, -1});
  keepOut.Include(GroundPoint{2, 1});
  struct Case {
    GroundPoint from, to;
  };
  for (const Case& c : {Case{{-4, 0}, {4, 0}}, Case{{0, -3}, {0, 3}}, Case{{-4, 0}, {0, 3}}, Case{{3, 2}, {-3, -2}}}) {
    std::vector<GroundPoint> route = RouteAround(c.from, c.to, keepOut);
    ASSERT_FALSE(route.empty());
    EXPECT_FLOAT_EQ(route.back().x, c.to.x);
    EXPECT_FLOAT_EQ(route.back().z, c.to.z);
    GroundShape box;
    box.center = keepOut.Center();
    // The shape takes half sizes: a width of 4 and a depth of 2 become 2 and 1.
    box.halfLength = keepOut.Width() / 2;
    box.halfWidth = keepOut.Depth() / 2;
    // The walk is followed from the starting point, so the leg to the first route point is tested
    // as well.
    GroundPoint at = c.from;
    for (GroundPoint next : route) {
      // The gap must be greater than 0, so a leg that only touches the box fails too.
      EXPECT_GT(SegmentGap(at, next, box), 0.0f) << at.x << "," << at.z << " -> " << next.x << "," << next.z;
      at = next;
    }
  }
}

}  // namespace
}  // namespace kindling
