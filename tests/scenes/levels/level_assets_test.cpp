/*
 * Checks the level files in the assets folder: each template must load, keep the layout rules and
 * match, character for character, what its source text builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_layout_check.hpp"
#include "scenes/levels/level_source.hpp"
#include "scenes/levels/level_template_json.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

// The extension includes its dot, and subfolders are not searched. Directory iteration has no
// fixed order, so the sort keeps failures in the same order on every run.
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ext) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LevelAssets, EveryShippedTemplateLoadsAndKeepsTheLayoutRules) {
  std::set<int> numbers;
  std::map<CurrentLevelState, int> kinds;
  for (const fs::path& file : FilesIn(fs::path(KINDLING_ASSETS_DIR) / "levels", ".json")) {
    LevelTemplateRead read = ReadLevelTemplateFile(file.string());
    ASSERT_TRUE(read.level) << read.error;
    // Layout problems are collected without stopping, so one run reports them for all templates;
    // an unreadable file ends the test at once.
    for (const std::string& problem : CheckLevelLayout(*read.level)) ADD_FAILURE() << file << ": " << problem;
    numbers.insert(read.level->number);
    ++kinds[read.level->currentLevelStateLevel];
  }
  // A fresh game plays templates 1 to 33, so every one of them must be there.
  std::set<int> expected;
  for (int n = 1; n <= 33; ++n) expected.insert(n);
  // Equality works both ways: a missing number fails, and so does a template numbered 34 until the
  // range above is raised.
  EXPECT_EQ(numbers, expected);
  for (CurrentLevelState kind : {CurrentLevelState::RocketState, CurrentLevelState::NailState,
                                 CurrentLevelState::Candle, CurrentLevelState::Jigsaw})
    EXPECT_GE(kinds[kind], 3) << CurrentLevelStateName(kind);
  // More than 16 of 33 levels means sticks make up over half of them.
  EXPECT_GT(kinds[CurrentLevelState::MatchSticksState], 16);
}

TEST(LevelAssets, ShippedTemplatesAreWhatTheirSourcesBuild) {
  // A hand edit of a generated file, or a source changed without a rebuild, shows up here.
  fs::path levels = fs::path(KINDLING_ASSETS_DIR) / "levels";
  std::set<std::string> built;
  for (const fs::path& file : FilesIn(fs::path(KINDLING_ASSETS_DIR) / "level_sources", ".txt")) {
    LevelSourceRead read = ReadLevelSourceFile(file.string());
    ASSERT_TRUE(read.source) << read.error;
    LevelBuild build = BuildLevel(*read.source);
    ASSERT_TRUE(build.level) << build.error;
    // The name comes from the number inside the source, not from the source's file name: number 7
    // is compared with level_7.json.
    std::string name = "level_" + std::to_string(build.level->number) + ".json";
    EXPECT_TRUE(built.insert(name).second) << "two sources for " << name;
    std::string error;
    auto shipped = ReadTextFile((levels / name).string(), error);
    ASSERT_TRUE(shipped) << name << ": " << error;
    EXPECT_EQ(*shipped, WriteLevelTemplate(*build.level)) << name << " is stale: run scripts/build_levels.sh";
  }
  // Each built name was found among the shipped files above, so equal counts leave no template
  // over.
  EXPECT_EQ(built.size(), FilesIn(levels, ".json").size()) << "a template has no source";
}

}  // namespace
}  // namespace kindling
