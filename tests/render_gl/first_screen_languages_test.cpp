#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/text/strings.hpp"
#include "render_gl/cut_text_finder.hpp"
#include "render_gl/font_atlas.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling {
namespace {

// The first screen, with the consent question, in every language at a phone's, a small
// phone's and a wide window's size: no text spills out of its box.
TEST(FirstScreenLanguages, NothingOfTheFirstScreenIsCutInAnyLanguage) {
  std::ifstream fontIn(std::string(KINDLING_BUILT_ASSETS) + "/kindling-font.ttf", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(fontIn), std::istreambuf_iterator<char>()};
  FontAtlas font;
  ASSERT_TRUE(font.Build(bytes));
  const Vec2 sizes[] = {{780, 1688}, {720, 1280}, {2560, 1440}};
  for (std::string_view language : Strings::kLanguages) {
    App app;
    app.Store().SetString(Strings::kLanguageKey, std::string(language));
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
    app.scenes.LoadNow(kStartSceneName);
    for (const Vec2 size : sizes) {
      SCOPED_TRACE(std::string(language) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      app.screenSize = size;
      app.Frame(1.0 / 60);
      EXPECT_EQ(FindCutTexts(font, app.scenes, app.screenSize), std::vector<std::string>{});
    }
    app.Store().SetString(Strings::kLanguageKey, "en");
    LoadScene::AbLoaded = false;
  }
}

}  // namespace
}  // namespace kindling
