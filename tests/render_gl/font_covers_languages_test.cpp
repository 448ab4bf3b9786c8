#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/text/strings.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/text_layout.hpp"

namespace kindling {
namespace {

// The font as the game ships it (the subset the build cuts) baked into the atlas: every
// character any language's texts use must have its own glyph, not the '?' standing in.
TEST(FontCoversLanguages, TheShippedAtlasHasEveryCharacterOfEveryLanguagesTexts) {
  std::ifstream fontIn(std::string(KINDLING_BUILT_ASSETS) + "/kindling-font.ttf", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(fontIn), std::istreambuf_iterator<char>()};
  Log::Clear();
  FontAtlas font;
  ASSERT_TRUE(font.Build(bytes));
  EXPECT_FALSE(Log::Contains("did not fit")) << "the atlas has no room for every character";

  for (std::string_view language : Strings::kLanguages) {
    SCOPED_TRACE(language);
    std::ifstream in(std::string(KINDLING_ASSETS_DIR) + "/strings/" + std::string(language) + ".json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object());
    std::set<std::string> lacking;
    for (const auto& [key, value] : table.items()) {
      const std::string text = value.get<std::string>();
      for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextCodepoint(text, pos);
        if (c == U'\n') continue;
        const Glyph* glyph = font.Find(c);
        if (!glyph || glyph->codepoint != c) lacking.insert(text.substr(start, pos - start) + " in " + key);
      }
    }
    EXPECT_TRUE(lacking.empty()) << ::testing::PrintToString(lacking);
  }
}

}  // namespace
}  // namespace kindling
