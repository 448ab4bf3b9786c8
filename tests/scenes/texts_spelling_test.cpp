#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/ads/ads_config.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/game_scenes.hpp"
#include "services/notification_script.hpp"
#include "ui/first_show_notes.hpp"
#include "ui/tutorial_ai.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

// A Debian word list (scripts/setup.sh installs it): the game's texts are British English.
constexpr const char* kWordList = "/usr/share/dict/british-english";
// Our own words, which the list lacks: the level marker, a picture's name, the testers' panel.
const std::set<std::string> kOwnWords = {"lvl", "vip", "airplane", "crafter", "ui"};

std::set<std::string> Dictionary() {
  std::set<std::string> words;
  std::ifstream in(kWordList);
  for (std::string word; std::getline(in, word);) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words.insert(word);
  }
  return words;
}

// Every text a player can read: the labels of the shipped scenes (shown or not yet), the lines
// put in them later, the reminders, the house advertisements and the pictures' names.
std::vector<std::string> PlayerTexts() {
  std::vector<std::string> texts;
  App app;
  Automation automation{app, nullptr};
  Preferences::Instance() = Preferences{};
  LoadScene::AbLoaded = false;
  RegisterGameScenes(app.scenes);
  Preferences::Instance().gdpr_accepted = 1;  // the question's panel is kept, so it is read below too
  app.scenes.LoadNow(kStartSceneName);
  const auto collect = [&] {
    app.scenes.ForEachScene([&](Scene& scene) {
      for (Component* c : scene.AllComponents()) {
        if (const auto* text = dynamic_cast<const Text*>(c)) texts.push_back(text->text);
        if (const auto* notes = dynamic_cast<const FirstShowNotes*>(c)) {
          for (const FirstShowNotes::Note& note : notes->notes) texts.push_back(note.text);
        }
      }
    });
  };
  collect();
  EXPECT_EQ(automation.Execute("wait-scene GamePlay 20"), "");
  collect();
  LoadScene::AbLoaded = false;
  texts.push_back(TutorialAI::LevelUpHintText(10));
  texts.emplace_back(NotificationScript::kWorriedText);
  for (const auto& reminder : NotificationScript::kReminders) texts.emplace_back(reminder.text);
  for (const HouseCreative& creative : AdsConfig::Current().house.creatives) {
    texts.push_back(creative.title);
    texts.push_back(creative.text);
  }
  for (const auto& entry : fs::directory_iterator(fs::path(KINDLING_ASSETS_DIR) / "levels")) {
    std::ifstream in(entry.path());
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    if (level.is_object() && level.contains("name")) texts.push_back(level["name"].get<std::string>());
  }
  return texts;
}

TEST(TextsSpelling, EveryWordAPlayerReadsIsSpeltRight) {
  const std::set<std::string> dictionary = Dictionary();
  ASSERT_GT(dictionary.size(), 50000u) << "no word list at " << kWordList << " (run scripts/setup.sh)";
  std::set<std::string> unknown;
  for (const std::string& text : PlayerTexts()) {
    // Words are runs of letters and apostrophes ("let's"); a run with a digit is a number or an
    // amount ("x10", "1.2K"), no word.
    std::string word;
    const auto check = [&] {
      while (!word.empty() && word.back() == '\'') word.pop_back();
      while (!word.empty() && word.front() == '\'') word.erase(word.begin());
      const bool number = word.find_first_of("0123456789") != std::string::npos;
      if (word.size() > 1 && !number && !dictionary.contains(word) && !kOwnWords.contains(word)) unknown.insert(word);
      word.clear();
    };
    for (const char c : text + " ") {
      const auto u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '\'') {
        word += static_cast<char>(std::tolower(u));
      } else {
        check();
      }
    }
  }
  EXPECT_TRUE(unknown.empty()) << "not in " << kWordList << " nor our own words: " << ::testing::PrintToString(unknown);
}

}  // namespace
}  // namespace kindling
