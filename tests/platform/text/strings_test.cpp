/*
 * Covers how Strings picks a language and looks up its texts. Load reads the tables from a folder;
 * Get then tries the chosen language, English, and at last gives back the key itself. Problems
 * show up in Log, which the tests share, so those that read it clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.hpp"
#include "platform/log/log.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

TEST(Strings, TheChoiceWinsThenTheDevicesFirstLanguageWeShipThenEnglish) {
  struct Case {
    std::string chosen;
    std::vector<std::string> device;
    std::string_view expected;
  };
  // The device's order decides, so en-GB ahead of es gives en. The first part is enough for a
  // match and case does not count, so pt-PT and PT-br both give pt-BR.
  const Case cases[] = {
      {"", {}, "en"},
      {"es", {"pt-BR"}, "es"},                  // the player's choice over the device's
      {"fr", {"pt-BR"}, "pt-BR"},               // a choice we do not ship counts as none
      {"", {"fr-FR", "es-MX", "en-US"}, "es"},  // the first we ship, by its first part
      {"", {"pt_BR.UTF-8"}, "pt-BR"},           // the window's LANG
      {"", {"pt-PT"}, "pt-BR"},
      {"", {"PT-br"}, "pt-BR"},
      {"", {"C", "POSIX", ""}, "en"},
      {"", {"en-GB", "es"}, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen + " / " + nlohmann::json(c.device).dump());
    EXPECT_EQ(Strings::Choose(c.chosen, c.device), c.expected);
  }
}

TEST(Strings, AKeyTheLanguageLacksFallsBackToEnglishAndIsLoggedOnce) {
  testing::TempDir folder;
  std::string error;
  ASSERT_TRUE(WriteTextFile(folder.File("en.json"), R"({"yes":"YES","only":"ONLY ENGLISH"})", error));
  ASSERT_TRUE(WriteTextFile(folder.File("es.json"), R"({"yes":"SÍ","bad":3})", error));
  Log::Clear();
  Strings strings;
  strings.Load(folder.Path().string(), "es");
  EXPECT_TRUE(Log::Contains("bad is not a text"));
  EXPECT_EQ(strings.Get("yes"), "SÍ");
  EXPECT_EQ(strings.Get("only"), "ONLY ENGLISH");
  EXPECT_EQ(strings.Get("nowhere"), "nowhere");  // shown as its key, to be seen and fixed
  strings.Get("only");
  std::size_t logged = 0;
  // Each matching line adds 1, so the two lookups of only must have left a single line.
  for (const std::string& line : Log::Last(Log::kKept)) logged += line.find("for only") != std::string::npos;
  EXPECT_EQ(logged, 1u);
  nlohmann::json described;
  strings.Describe(described);
  EXPECT_EQ(described["language"], "es");
  // Only yes counts: bad was refused for being a number.
  EXPECT_EQ(described["keys"], 1);
  // Sorted by key, not by first lookup, and a key that English could supply still counts as
  // missing.
  EXPECT_EQ(described["missing"], nlohmann::json({"nowhere", "only"}));
}

TEST(Strings, AMissingOrBrokenTableIsLoggedAndLeavesTheKeysShowing) {
  testing::TempDir folder;
  std::string error;
  // The array is cut short, and no pt-BR.json is written at all, so one load meets both a broken
  // table and an absent one.
  ASSERT_TRUE(WriteTextFile(folder.File("en.json"), "[1, 2", error));
  Log::Clear();
  Strings strings;
  strings.Load(folder.Path().string(), "pt-BR");
  EXPECT_TRUE(Log::Contains("en.json is not an object"));
  EXPECT_TRUE(Log::Contains("cannot read"));
  EXPECT_EQ(strings.Get("consent.agree"), "consent.agree");
}

}  // namespace
}  // namespace kindling
