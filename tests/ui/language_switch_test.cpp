/*
 * Drives the settings' access page through its buttons, by name, and checks each press against the
 * settings store and the caption on screen. The language button cycles through three languages and
 * saves at once, while labels already built keep their wording until the scene is loaded again.
 * The last stored choice therefore decides what the reloaded page says.
 */
#include "ui/language_switch.hpp"

#include <gtest/gtest.h>

#include "platform/app/automation.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/text/strings.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

class LanguageSwitchTest : public ScreenTest {
 protected:
  std::string Press(const std::string& name) { return Automation(app, nullptr).Execute("press " + name); }
  void OpenAccessPage() {
    gui->SettingOpen();
    Frames(1);
    ASSERT_EQ(Press("settingsAccessButton"), "");
    Frames(1);
  }
  std::string Caption(const std::string& name) { return Named(name.c_str()).template GetComponent<Text>()->text; }
};

TEST_F(LanguageSwitchTest, EachPressStoresTheNextLanguageAtOnceAndTheNextStartSpeaksIt) {
  OpenAccessPage();
  EXPECT_EQ(Caption("languageButtonCaption"), "English");
  // Starting from English, the third press is back at "en" and the fourth wraps round to "es", the
  // language the reload below must speak.
  const struct {
    const char* stored;
    const char* caption;
  } presses[] = {{"es", "Español"}, {"pt-BR", "Português (BR)"}, {"en", "English"}, {"es", "Español"}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.stored);
    const std::size_t saves = static_cast<MemorySettingsStore&>(app.Store()).SaveCount();
    ASSERT_EQ(Press("languageButton"), "");
    EXPECT_EQ(app.Store().GetString(Strings::kLanguageKey), press.stored);
    EXPECT_GT(static_cast<MemorySettingsStore&>(app.Store()).SaveCount(), saves);
    EXPECT_EQ(Caption("languageButtonCaption"), press.caption);
  }
  EXPECT_EQ(Caption("languageLabel"), "LANGUAGE");  // what is built keeps its language

  app.scenes.LoadNow("GamePlay");
  // The reload builds a new screen, so gui has to be taken again before OpenAccessPage uses it.
  gui = screen.gui;
  Frames(2);
  OpenAccessPage();
  EXPECT_EQ(Caption("languageLabel"), "IDIOMA");
  EXPECT_EQ(Caption("languageButtonCaption"), "Español");
  app.Store().SetString(Strings::kLanguageKey, "en");
  app.scenes.LoadNow("GamePlay");  // leaves the process's texts English for the tests after
}

}  // namespace
}  // namespace kindling::testing
