/*
 * Checks the language tables the game ships with, first as plain JSON files and then through the
 * running game. The first test compares the keys of each language with the English ones in both
 * directions. The second builds the start scene once per language and compares the texts found in
 * its objects with the table, then asks the automation what the game itself reports about its
 * strings. Preferences and LoadScene::AbLoaded are global, so they are set back for each case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/strings.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling {
namespace {

// Parses without exceptions: a file that is absent or malformed gives a discarded value, which is
// no object, so the callers' is_object check catches both.
nlohmann::json Table(std::string_view language) {
  std::ifstream in(std::string(KINDLING_ASSETS_DIR) + "/strings/" + std::string(language) + ".json");
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ShippedStrings, EveryLanguageHasExactlyTheEnglishKeys) {
  const nlohmann::json english = Table("en");
  ASSERT_TRUE(english.is_object());
  for (std::string_view language : Strings::kLanguages) {
    SCOPED_TRACE(language);
    const nlohmann::json table = Table(language);
    ASSERT_TRUE(table.is_object());
    for (const auto& [key, text] : english.items()) {
      EXPECT_TRUE(table.contains(key)) << "missing " << key;
    }
    for (const auto& [key, text] : table.items()) {
      EXPECT_TRUE(english.contains(key)) << "not in English: " << key;
      // The type is tested first because get<std::string>() throws on a value that is not a
      // string.
      EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << key;
    }
  }
}

// The first screen, built in each language: the consent question is kept built behind the
// title, so every one of its texts can be read.
std::string StartupText(App& app, const std::string& objectName) {
  // Stays empty when no object of that name has a Text, which then shows up as a failed
  // comparison. If several match, the last one visited wins.
  std::string found;
  app.scenes.ForEachScene([&](Scene& scene) {
    for (Component* c : scene.AllComponents()) {
      if (const auto* text = dynamic_cast<const Text*>(c); text && c->Object().name == objectName) found = text->text;
    }
  });
  return found;
}

TEST(ShippedStrings, TheFirstScreenSpeaksTheChosenLanguageAndTheHeadlessGameStaysEnglish) {
  struct Case {
    std::string chosen;
    std::string expectedTitle;
  };
  // An empty choice means no language is stored at all, and English is expected then.
  const Case cases[] = {{"", "YOUR PRIVACY"}, {"es", "TU PRIVACIDAD"}, {"pt-BR", "SUA PRIVACIDADE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    App app;
    Automation automation{app, nullptr};
    // Has to be stored before LoadNow, which builds the scene whose texts are read below.
    if (!c.chosen.empty()) app.Store().SetString(Strings::kLanguageKey, c.chosen);
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
    app.scenes.LoadNow(kStartSceneName);
    EXPECT_EQ(StartupText(app, "consentTitle"), c.expectedTitle);
    const nlohmann::json table = Table(c.chosen.empty() ? "en" : c.chosen);
    EXPECT_EQ(StartupText(app, "titleTagline"), table["title.tagline"]);
    EXPECT_EQ(StartupText(app, "privacyButtonCaption"), table["consent.privacy"]);
    const nlohmann::json state = nlohmann::json::parse(automation.Execute("state Strings"))["Strings"];
    EXPECT_EQ(state["language"], c.chosen.empty() ? "en" : c.chosen);
    // The game must hold as many keys as the file, so a table loaded only in part fails here even
    // if the three texts above are right.
    EXPECT_EQ(state["keys"], table.size());
    EXPECT_EQ(state["missing"], nlohmann::json::array());
    LoadScene::AbLoaded = false;
  }
}

}  // namespace
}  // namespace kindling
