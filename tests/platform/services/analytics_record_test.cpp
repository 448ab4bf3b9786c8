#include <gtest/gtest.h>

#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/analytics_record.hpp"

namespace kindling {
namespace {

// The line as the JSON library writes the record's document.
std::string LibraryLine(const AnalyticsRecord& r) {
  const nlohmann::json line = {{"time", r.time}, {"name", r.name}, {"parameter", r.parameter}, {"value", r.value}};
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Texts from a small alphabet that holds every kind of byte the writer treats apart: plain,
// quote, backslash, each control, DEL, well-formed 2/3/4-byte sequences and broken ones
// (a lone tail, a cut sequence, an overlong form, a surrogate, past U+10FFFF).
std::string RandomText(std::mt19937& random, bool allowBroken) {
  static const char* const kPieces[] = {"a", "Z", " ", "\"", "\\", "\b", "\t", "\n", "\f", "\r", "\x01", "\x1f",
                                        "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x94\xa5", "level_12"};
  static const char* const kBroken[] = {"\x80", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                        "\xff"};
  std::string text;
  const int pieces = static_cast<int>(random() % 6);
  for (int i = 0; i < pieces; ++i) {
    if (allowBroken && random() % 8 == 0) {
      text += kBroken[random() % std::size(kBroken)];
    } else {
      text += kPieces[random() % std::size(kPieces)];
    }
  }
  return text;
}

// The hand-written line is the library's, byte for byte, for well-formed and broken texts, and
// writing it again over a used buffer leaves nothing of the last line.
TEST(AnalyticsRecord, TheLineIsTheJsonLibrarysLine) {
  std::mt19937 random(7);
  std::string reused = std::string(300, 'x');
  for (int i = 0; i < 4000; ++i) {
    const bool broken = i % 2 == 1;
    const AnalyticsRecord record{RandomText(random, broken), RandomText(random, broken), RandomText(random, broken),
                                 RandomText(random, broken)};
    const std::string expected = LibraryLine(record);
    WriteJsonLine(record, reused);
    ASSERT_EQ(reused, expected) << i;
    const auto back = ParseJsonLine(reused);
    if (!broken && !record.name.empty()) {
      ASSERT_TRUE(back.has_value()) << reused;
      EXPECT_EQ(*back, record);
    }
  }
}

}  // namespace
}  // namespace kindling
