/*
 * Checks how the level library reads templates from a folder, keeps them and logs the ones it
 * cannot give, using a temporary folder with one good and one broken file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/log/log.hpp"
#include "scenes/levels/level_library.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

TEST(LevelLibrary, GivesShippedTemplatesAndLogsBrokenOnesOnce) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("kindling_level_library_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(KINDLING_ASSETS_DIR) / "levels" / "level_33.json", dir / "level_33.json",
                fs::copy_options::overwrite_existing);
  // This is valid JSON without a name, so the template check has to refuse it, not the parser.
  std::ofstream(dir / "level_4.json") << "{\"format\": 1, \"number\": 4}";
  LevelLibrary library(dir.string());
  Log::Clear();

  const LevelTemplate* first = library.Get(33);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->number, 33);
  EXPECT_EQ(library.Get(33), first);  // read once, kept

  EXPECT_EQ(library.Get(4), nullptr);
  EXPECT_TRUE(Log::Contains("level_4.json: name: missing"));
  EXPECT_EQ(library.Get(7), nullptr);
  EXPECT_TRUE(Log::Contains("level_7.json: (file): cannot open"));
  // The failure is remembered as well: asking for level 4 again must not add a log line.
  std::size_t lines = Log::Last(Log::kKept).size();
  library.Get(4);
  EXPECT_EQ(Log::Last(Log::kKept).size(), lines);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kindling
