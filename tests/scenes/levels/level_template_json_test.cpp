/*
 * Checks that levels written as JSON can be read back, and that bad input comes back as an error
 * text instead of an exception. The tests build a template from a short level source through the
 * helper in level_test_support.hpp, write it out, and either read it straight back or damage the
 * JSON first. A failed read leaves `read.level` empty and puts file, field and problem into
 * `read.error`, which the tests search for a fragment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "scenes/levels/level_template_json.hpp"
#include "level_test_support.hpp"

namespace kindling {
namespace {

using Json = nlohmann::ordered_json;

// The template and the text are both compared, so a second write of the template just read must
// give the same characters as the first.
TEST(LevelTemplateJson, StoredFormReadsBackToTheSameTemplate) {
  LevelTemplate level = test::BuildFromText(test::kFrameSource);
  std::string text = WriteLevelTemplate(level);
  LevelTemplateRead read = ReadLevelTemplate(text, "level_5.json");
  ASSERT_TRUE(read.level) << read.error;
  EXPECT_EQ(*read.level, level);
  EXPECT_EQ(WriteLevelTemplate(*read.level), text);
}

struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* message;  // must appear in the error
};

// The frame fixture gives 13 slots: the sticks of the frame at 0 to 11 and the square tile last,
// so `slots.back()` is reported as slots[12]. Erasing index 10 twice takes the queue line from 12
// points to 10, one short of its minimum of 11; three erasures take the gathering points from 12
// to 9.
TEST(LevelTemplateJson, BrokenTemplatesNameTheFileTheFieldAndTheProblem) {
  const Json good = Json::parse(WriteLevelTemplate(test::BuildFromText(test::kFrameSource)));
  const std::vector<BrokenCase> cases = {
      {"missing field", [](Json& j) { j.erase("centerPoint"); }, "level_5.json: centerPoint: missing"},
      {"misspelt field", [](Json& j) { j["isMaskCamra"] = true; }, "level_5.json: isMaskCamra: unknown field"},
      {"wrong type", [](Json& j) { j["isMaskCamera"] = "yes"; }, "isMaskCamera: expected true or false"},
      {"unknown version", [](Json& j) { j["format"] = 2; }, "format: version 2 is not known"},
      {"short queue line", [](Json& j) { j["paths"]["pathTowardsMatchStick"].erase(10); j["paths"]["pathTowardsMatchStick"].erase(10); },
       "paths.pathTowardsMatchStick: needs at least 11 points, has 10"},
      {"few gathering points", [](Json& j) { j["finalDestinationPoints"].erase(0); j["finalDestinationPoints"].erase(0); j["finalDestinationPoints"].erase(0); },
       "finalDestinationPoints: needs at least 10 points, has 9"},
      {"point of two numbers", [](Json& j) { j["slots"][2]["position"] = Json::array({1, 2}); },
       "slots[2].position: expected [x, y, z]"},
      {"unknown colour", [](Json& j) { j["slots"][0]["color"] = "Magenta"; }, "slots[0].color: expected one of"},
      {"tile with a stick colour", [](Json& j) { j["slots"].back()["color"] = "Red"; },
       "slots[12].color: a square piece needs one of the Square... tags, not Red"},
      {"piece of another kind", [](Json& j) { j["slots"][0]["piece"] = "nail"; },
       "slots[0].piece: a MatchSticksState level has no nail pieces"},
      {"flat scale", [](Json& j) { j["slots"][0]["scale"][1] = 0; }, "slots[0].scale: each axis must be above 0"},
      {"two pieces in one place", [](Json& j) { j["slots"][1] = j["slots"][0]; }, "slots[1]: lies on slots[0]"},
      {"rockets on a stick level", [](Json& j) { j["rockets"] = Json::object(); }, "rockets: only rocket levels have rockets"},
      {"rocket level without rockets", [](Json& j) { j["currentLevelStateLevel"] = "RocketState"; },
       "rockets: missing: a rocket level needs its flight paths"},
      {"no slots", [](Json& j) { j["slots"] = Json::array(); }, "slots: expected a non-empty list of slots"},
  };
  for (const BrokenCase& c : cases) {
    // A fresh copy per case keeps one case's damage out of the next.
    Json broken = good;
    c.breakIt(broken);
    LevelTemplateRead read = ReadLevelTemplate(broken.dump(), "assets/level_5.json");
    EXPECT_FALSE(read.level) << c.what;
    // A substring search, so a case may give the error from the file name on or just from the
    // field on.
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << "\n got: " << read.error;
  }
}

TEST(LevelTemplateJson, UnreadableInputIsReportedNotThrown) {
  // The text stops after a comma, so the parser meets the end of input inside an open object.
  LevelTemplateRead syntax = ReadLevelTemplate("{\"format\": 1,", "level_5.json");
  EXPECT_FALSE(syntax.level);
  EXPECT_NE(syntax.error.find("level_5.json: (json): parse error at line 1"), std::string::npos) << syntax.error;
  // Past the double range: the JSON library refuses it with another kind of error.
  std::string huge = WriteLevelTemplate(test::BuildFromText(test::kFrameSource));
  // 11 is the length of `"number": 5` with its quotes, colon and single space. The search
  // therefore relies on the writer's spacing as well as on the fixture being level 5.
  huge.replace(huge.find("\"number\": 5"), 11, "\"number\": 1e309");
  LevelTemplateRead overflow = ReadLevelTemplate(huge, "level_5.json");
  EXPECT_FALSE(overflow.level);
  EXPECT_NE(overflow.error.find("level_5.json: (json): number overflow"), std::string::npos) << overflow.error;

  LevelTemplateRead missing = ReadLevelTemplateFile("/nonexistent/level_5.json");
  EXPECT_NE(missing.error.find("/nonexistent/level_5.json: (file): cannot open"), std::string::npos) << missing.error;

  // A copied file that kept its old number would shadow another level.
  std::string text = WriteLevelTemplate(test::BuildFromText(test::kFrameSource));
  LevelTemplateRead renamed = ReadLevelTemplate(text, "levels/level_7.json");
  EXPECT_NE(renamed.error.find("level_7.json: number: is 5 but the file is named for level 7"), std::string::npos)
      << renamed.error;
}

// The line from 0,0 to 5,0 yields 11 candles, so valid slot indices run from 0 to 10.
TEST(LevelTemplateJson, CandleLightingOrderCoversEachCandleOnce) {
  const char* source = "number 3\nname Row\nkind Candle\nline Red\n  0,0 5,0\nend\n";
  Json good = Json::parse(WriteLevelTemplate(test::BuildFromText(source)));
  ASSERT_EQ(good["candles"]["lightingOrder"].size(), 11u);
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* message;
  };
  // Writing 0 into entry 1 repeats slot 0 and also drops slot 1, and the repeat is what gets
  // reported. Erasing entry 10 leaves slot 10 out, and 99 lies past the last slot.
  const std::vector<Case> cases = {
      {"twice", [](Json& o) { o[1] = 0; }, "candles.lightingOrder[1]: slot 0 is lit twice"},
      {"never", [](Json& o) { o.erase(10); }, "candles.lightingOrder: slot 10 is never lit"},
      {"no such slot", [](Json& o) { o[10] = 99; }, "candles.lightingOrder[10]: expected the index of a slot"},
  };
  for (const Case& c : cases) {
    Json broken = good;
    // Here the case receives just the lighting order, not the whole level as in the cases above.
    c.breakIt(broken["candles"]["lightingOrder"]);
    LevelTemplateRead read = ReadLevelTemplate(broken.dump(), "level_3.json");
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << "\n got: " << read.error;
  }
}

}  // namespace
}  // namespace kindling
