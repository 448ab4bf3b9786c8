/*
 * Holds ReadJson to the JSON library's own parse: over a list of texts both must refuse, or both
 * give the same value. A refusal is a discarded value, with the reason in an optional error text.
 */
#include "platform/text/json_read.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kindling {
namespace {
using nlohmann::json;

// The reader gives what the JSON library's own parse gives: the same value, number kinds
// included, or a refusal where it refuses.
TEST(JsonRead, AgreesWithTheLibraryParse) {
  // The integer row steps over the limits: 18446744073709551615 is the largest 64-bit unsigned
  // value, and the number after it no longer fits an integer.
  const std::string texts[] = {
      R"({"a":1,"b":[true,false,null],"c":{"d":"e","f":[[],{}]}})",
      R"([0,-0,1,-1,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809])",
      R"([1.0,1e2,-2.5E-3,0.1,5e-324,1.7976931348623157e308])",
      R"(  "text \" \\ \/ \b \f \n \r \t \u00e9 \ud83d\ude00"  )",
      R"({"k":1,"k":2})",
      "\n\t 7 \r\n",
      "",
      "{",
      R"({"a":1,})",
      "01",
      "1e309",
      "NaN",
      "// note\n1",
      "{} {}",
      "\"tab\there\"",
      "\"\xff\xfe\"",
      R"("\ud800")",
      "tru",
  };
  for (const std::string& text : texts) {
    // The false turns exceptions off, so a bad text gives a discarded value here too.
    const json library = json::parse(text, nullptr, false);
    const json ours = ReadJson(text);
    ASSERT_EQ(ours.is_discarded(), library.is_discarded()) << text;
    if (library.is_discarded()) continue;
    EXPECT_EQ(ours, library) << text;
    EXPECT_EQ(ours.dump(), library.dump()) << text;
    // Equality and dump cannot tell a signed 1 from an unsigned 1, so the kinds are compared as
    // well, for the elements of a top-level array or the single value.
    const auto kinds = [](const json& j) {
      std::string out;
      for (const json& e : j.is_array() ? j : json::array({j})) out += std::string(e.type_name()) + (e.is_number_unsigned() ? "u " : " ");
      return out;
    };
    EXPECT_EQ(kinds(ours), kinds(library)) << text;
  }
}

TEST(JsonRead, SaysWhyAndTakesDeepNesting) {
  std::string error;
  EXPECT_TRUE(ReadJson("{\n  \"a\": 1,\n  x\n}", &error).is_discarded());
  EXPECT_NE(error.find("parse error at line 3, column 3"), std::string::npos) << error;
  EXPECT_TRUE(ReadJson("[1e309]", &error).is_discarded());
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
  // Deeper than a call a level would take.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_TRUE(ReadJson(deep).is_array());
  EXPECT_TRUE(ReadJson(std::string(100000, '[')).is_discarded());
}

}  // namespace
}  // namespace kindling
