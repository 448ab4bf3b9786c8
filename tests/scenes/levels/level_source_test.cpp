#include <gtest/gtest.h>

#include <cmath>

#include "level_test_support.hpp"
#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_source.hpp"

namespace kindling {
namespace {

// Header lines shared by the broken sources below; a case's own text starts on line 4.
const std::string kHead = "number 4\nname Broken\nkind MatchSticksState\n";

struct BrokenSource {
  std::string body;
  const char* message;
};

TEST(LevelSource, BrokenSourcesPointAtTheLine) {
  const std::vector<BrokenSource> cases = {
      {"lnie Red\n", "s.txt:4: unknown statement 'lnie'"},
      {"line Scarlet\n0,0 1,0\nend\n", "s.txt:4: line: expected a colour tag"},
      {"line Red\n0,0 1;0\nend\n", "s.txt:5: expected X,Y but found '1;0'"},
      {"line Red\n0,0 1,0\n", "s.txt:4: block has no 'end'"},
      {"line Red\n0,0\nend\n", "s.txt:4: line: needs at least two points"},
      {"circle Red center=0,0\n", "s.txt:4: circle: needs radius=R"},
      {"line Red bold\n0,0 1,0\nend\n", "s.txt:4: unexpected word 'bold'"},
      {"palette\nR SquareRed\nend\ngrid cell=1\nRR\nRX\nend\n", "s.txt:9: grid: 'X' is not in the palette"},
      {"palette\nR Crimson\nend\n", "s.txt:5: palette: unknown colour tag 'Crimson'"},
      {"box_pieces 99\nline Red\n0,0 1,0\nend\n", "s.txt:4: box_pieces: expected a whole number from 1 to 50"},
      {"name Sm\xdc\xdcley\nline Red\n0,0 1,0\nend\n", "s.txt:4: name: expected UTF-8 text"},
  };
  for (const BrokenSource& c : cases) {
    LevelSourceRead read = ReadLevelSource(kHead + c.body, "s.txt");
    EXPECT_FALSE(read.source) << c.body;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.body << "\n got: " << read.error;
  }
  LevelSourceRead bare = ReadLevelSource("line Red\n0,0 1,0\nend\n", "s.txt");
  EXPECT_NE(bare.error.find("s.txt:-: number: missing"), std::string::npos) << bare.error;
  EXPECT_NE(bare.error.find("s.txt:-: kind: missing"), std::string::npos) << bare.error;
}

TEST(LevelSource, DrawingsThatCannotBeLaidPointAtTheLine) {
  const std::vector<BrokenSource> cases = {
      {"palette\nR Red\nend\ngrid\nRR\nend\n", "s.txt:8: 'R' is Red, but square pieces take the Square... tags"},
      {"line SquareRed\n0,0 1,0\nend\n", "s.txt:4: sticks cannot take the tile tag SquareRed"},
      {"points Red\n0,0\nend\n", "s.txt:4: points lay nails, candles or rockets; stick pieces need a line"},
      {"points Red piece=nail\n0,0\nend\n", "s.txt:4: a MatchSticksState level has no nail pieces"},
      {"line Red\n0,0 0.2,0\nend\n", "s.txt:4: a stroke piece of length"},
      {"palette\nR Red\nend\ngrid piece=stick\nR\nend\n", "s.txt:7: a grid lays tiles or round pieces"},
      // The second stroke lays its sticks on top of the first.
      {"line Red\n0,0 2,0\nend\nline Blue\n0,0 2,0\nend\n", "slots[2]: lies on slots[0] (slots[2] comes from line 7"},
  };
  for (const BrokenSource& c : cases) {
    LevelSourceRead read = ReadLevelSource(kHead + c.body, "s.txt");
    ASSERT_TRUE(read.source) << read.error;
    LevelBuild build = BuildLevel(*read.source);
    EXPECT_FALSE(build.level) << c.body;
    EXPECT_NE(build.error.find(c.message), std::string::npos) << c.body << "\n got: " << build.error;
  }
}

TEST(LevelSource, StrokesBecomeSticksEndToEndAlongTheLine) {
  // The blue line only brings the picture up to a size that can burn.
  LevelTemplate level = test::BuildFromText(kHead + "line Red\n0,0 3,0 3,1.6\nend\nline Blue\n0,5 10,5\nend\n");
  ASSERT_EQ(level.slots.size(), 15u);  // 3 along x, then 1.6 rounds to 2 sticks of 0.8, then the blue ten
  const LevelSlot& first = level.slots[0];
  const LevelSlot& up = level.slots[3];
  EXPECT_NEAR(level.slots[1].position.x - first.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(first.rotation.y, 0.0f, 1e-3f);
  EXPECT_NEAR(first.scale.x, 0.94f, 1e-3f);
  // Up the page is away from the camera (+z); a yaw of 270 turns a stick's length onto +z.
  EXPECT_NEAR(up.rotation.y, 270.0f, 1e-3f);
  EXPECT_NEAR(up.scale.x, 0.8f * 0.94f, 1e-3f);
  EXPECT_GT(level.slots[4].position.z, up.position.z);
}

TEST(LevelSource, GridsAreLaidRowByRowTurningAtEachEnd) {
  LevelTemplate level = test::BuildFromText(
      "number 4\nname Tiles\nkind Jigsaw\npalette\nA SquareRed\nB SquareBlue\nend\ngrid cell=1\nAB.\n.AB\nend\n");
  ASSERT_EQ(level.slots.size(), 4u);
  // Top row left to right, then the next row back from the right.
  EXPECT_EQ(level.slots[0].color, ColorTag::SquareRed);
  EXPECT_EQ(level.slots[1].color, ColorTag::SquareBlue);
  EXPECT_EQ(level.slots[2].color, ColorTag::SquareBlue);
  EXPECT_EQ(level.slots[3].color, ColorTag::SquareRed);
  EXPECT_LT(level.slots[0].position.x, level.slots[1].position.x);
  EXPECT_GT(level.slots[2].position.x, level.slots[3].position.x);
  EXPECT_GT(level.slots[0].position.z, level.slots[2].position.z);  // the top row is the far row
}

}  // namespace
}  // namespace kindling
