#pragma once
#include <gtest/gtest.h>

#include <string>

#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_source.hpp"

namespace kindling::test {

// Builds a template from source text, failing the test with the builder's message if it breaks.
inline LevelTemplate BuildFromText(const std::string& text, const std::string& file = "fixture.txt") {
  LevelSourceRead read = ReadLevelSource(text, file);
  EXPECT_TRUE(read.source) << read.error;
  if (!read.source) return {};
  LevelBuild build = BuildLevel(*read.source);
  EXPECT_TRUE(build.level) << build.error;
  return build.level ? *build.level : LevelTemplate{};
}

// A small stick level: a red square frame and a tile in the middle.
inline const char* kFrameSource =
    "number 5\n"
    "name Frame\n"
    "kind MatchSticksState\n"
    "line Red closed\n"
    "  0,0 3,0 3,3 0,3\n"
    "end\n"
    "palette\n"
    "  B SquareBlue\n"
    "end\n"
    "grid cell=1 at=1,2\n"
    "  B\n"
    "end\n";

}  // namespace kindling::test
