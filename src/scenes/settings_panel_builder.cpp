/*
 * Builds the settings window with three pages and fills them with rows, wiring each switch
 * component by pointer to the button, icon and caption made for it. Widgets come from the layout
 * builder by node name, while switch colours and struck-through icons are read straight from the
 * layout. One PanelPages on the window turns the pages, and the page buttons and the close button
 * call it by index. The statistics panel is made beside the settings panel, not inside it, and the
 * save builders get the means to do the same. The window has to exist before its children are
 * looked up, and the pages before any button that turns to them.
 */
#include "scenes/settings_panel_builder.hpp"

#include <functional>
#include <string>
#include <utility>

#include "core/settings_script.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/notification_presenter.hpp"
#include "platform/text/strings.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/cloud_save_builder.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "scenes/save_code_panel_builder.hpp"
#include "scenes/shipped_strings.hpp"
#include "scenes/statistics_panel_builder.hpp"
#include "services/reminder_switch.hpp"
#include "ui/consent_panel.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/language_switch.hpp"
#include "ui/number_notation_switch.hpp"
#include "ui/panel_pages.hpp"
#include "ui/reduced_motion_switch.hpp"
#include "ui/save_safety.hpp"
#include "ui/screen_layout.hpp"
#include "ui/switch_look.hpp"

namespace kindling {
namespace {

// A switch's face takes the on and off colours of the layout's switch styles.
template <class Switch>
void SwitchColours(const ScreenLayout& layout, Switch& s) {
  // Each colour is copied only when the layout has the style and the style has a face, so a layout
  // without them leaves the switch's own colour in place. Any type with onColour and offColour
  // fits, which lets the row switches and SwitchLook share this.
  if (const WidgetStyle* on = layout.Style("switchOn"); on && on->face) s.onColour = on->face->normal;
  if (const WidgetStyle* off = layout.Style("switchOff"); off && off->face) s.offColour = off->face->normal;
}

// A switch row: its label and its button with an icon and an ON/OFF caption; `T` shows and flips
// the state.
template <class T>
T& SwitchRow(LayoutScreenBuilder& b, const ScreenLayout& layout, SceneObject& page, const std::string& name,
             const char* label) {
  // All node names grow from `name`: "reminders" gives remindersLabel, remindersButton,
  // remindersIcon and remindersState. Renaming a row therefore changes the names it asks the
  // layout for.
  b.Label(page, name + "Label", label, "settingLabel");
  // Made without a caption or click handler: the component receives the button itself, and its
  // ON/OFF text is the separate State label added below.
  Button& button = b.MakeButton(page, name + "Button", "", {}, nullptr);
  auto& s = button.Object().AddComponent<T>();
  s.button = &button;
  s.face = button.Object().GetComponent<Image>();
  b.Decoration(&button.Object(), name + "Icon");
  s.caption = &b.Label(button.Object(), name + "State", "", "switchState");
  SwitchColours(layout, s);
  return s;
}

// Lets the save builders make panels, labels, buttons and nodes in this screen's look without
// knowing LayoutScreenBuilder. The callbacks hold `b` and `panels` by reference, so they must not
// be called once either is gone. The written return types matter: a lambda left to deduce its own
// would return the object by value instead of a reference to it.
SavePanelParts SaveParts(LayoutScreenBuilder& b, SceneObject& panels) {
  return {[&b, &panels](std::string name, std::string title, std::function<void()> onClose) -> SceneObject& {
            return b.Panel(panels, std::move(name), std::move(title), std::move(onClose));
          },
          [&b](SceneObject& parent, std::string name, std::string text, const std::string& kind) -> Text& {
            return b.Label(parent, std::move(name), std::move(text), kind);
          },
          [&b](SceneObject& parent, std::string name, std::string caption, const std::string& kind,
               std::function<void()> onClick) -> Button& {
            return b.MakeButton(parent, std::move(name), std::move(caption), kind, std::move(onClick));
          },
          [&b](SceneObject* parent, std::string name, const std::string& kind) -> SceneObject& {
            return b.Node(parent, std::move(name), kind);
          }};
}

}  // namespace

SettingsScript& BuildSettingsPanel(Scene& scene, LayoutScreenBuilder& b, ScreenLayout& layout, GamePlayGui& gui,
                                   SceneObject& root, SceneObject& panels) {
  // Click handlers run long after this function returns and carry this pointer, so the GUI must
  // live as long as the buttons do.
  GamePlayGui* g = &gui;
  gui.settingPanel = &b.Panel(panels, "settingPanel", "SETTINGS", [g] { g->HideSettingPanel(); });
  // The window is found by the panel's name plus "Window" and used unchecked, so the panel name
  // and this string have to change together.
  SceneObject& window = *gui.settingPanel->FindChild("settingPanelWindow");
  SceneObject& main = b.Node(&window, "settingsMainPage", "settingsPage");
  SceneObject& more = b.Node(&window, "settingsMorePage", "settingsPage");
  SceneObject& access = b.Node(&window, "settingsAccessPage", "settingsPage");
  PanelPages* pages = &window.AddComponent<PanelPages>();
  // The order here sets the numbers passed to Show: 0 is main, 1 is more, 2 is access. Moving an
  // entry means changing the buttons below as well.
  pages->pages = {&main, &more, &access};
  // Closed on any page, it opens again on the first.
  window.FindChild("settingPanelCloseButton")->GetComponent<Button>()->AddListener([pages] { pages->Show(0); });
  b.MakeButton(main, "settingsMoreButton", "MORE", "settingsPageButtonLeft", [pages] { pages->Show(1); });
  b.MakeButton(main, "settingsAccessButton", "ACCESS", "settingsPageButtonRight", [pages] { pages->Show(2); });
  b.MakeButton(more, "settingsBackButton", "BACK", "settingsPageButton", [pages] { pages->Show(0); });
  b.MakeButton(access, "settingsAccessBackButton", "BACK", "settingsPageButton", [pages] { pages->Show(0); });
  // The third page: how the game moves for players who want less of it.
  SwitchRow<ReducedMotionSwitch>(b, layout, access, "reducedMotion", "REDUCE MOTION");
  // And the language the texts are in, with a note that it shows from the next start.
  const Strings& strings = ShippedStrings();
  b.Label(access, "languageLabel", strings.Get("settings.language"), "settingLabel");
  // The caption is a child named after the button plus "Caption", and is looked up two lines down
  // to hand to the switch. Rows made with an empty caption add their own State label instead.
  Button& languageButton = b.MakeButton(access, "languageButton", " ", {}, nullptr);
  auto& language = languageButton.Object().AddComponent<LanguageSwitch>();
  language.button = &languageButton;
  language.caption = languageButton.Object().FindChild("languageButtonCaption")->GetComponent<Text>();
  b.Label(access, "languageNote", strings.Get("settings.language.note"), "settingLabel");

  // The first page: sound, vibration, how amounts are written and reminders.
  b.Label(main, "soundLabel", "SOUND", "settingLabel");
  Button& soundButton = b.MakeButton(main, "soundButton", "", {}, nullptr);
  b.Label(main, "vibrationLabel", "VIBRATION", "settingLabel");
  Button& vibrationButton = b.MakeButton(main, "vibrationButton", "", {}, nullptr);
  SceneObject& settingsObject = scene.CreateObject("SettingsScript", &root);
  SettingsScript& settings = settingsObject.AddComponent<SettingsScript>();
  // The script is handed both buttons here because they were made with no click handler of their
  // own.
  settings.soundButton = &soundButton;
  settings.vibrationButton = &vibrationButton;
  // The switch's own picture is its icon: a speaker or a phone, struck through when off, as
  // the layout names them.
  Image& soundIcon = ImageOf(b.Decoration(&soundButton.Object(), "soundIcon"));
  Image& vibrationIcon = ImageOf(b.Decoration(&vibrationButton.Object(), "vibrationIcon"));
  settings.soundImage = &soundIcon;
  settings.vibrationImage = &vibrationIcon;
  // The on picture is whatever the layout gave the icon when it was built, so it must be read
  // before anything changes the sprite. The off picture is not on the icon and comes from the
  // layout node.
  settings.soundOnSprite = soundIcon.sprite;
  settings.soundOffSprite = layout.Node("soundIcon").spriteOff;
  settings.vibrationOnSprite = vibrationIcon.sprite;
  settings.vibrationOffSprite = layout.Node("vibrationIcon").spriteOff;
  // Sound and vibration are driven by the one SettingsScript rather than a component per row, so
  // they get their ON/OFF look here instead of through SwitchRow.
  const std::pair<Button*, Image*> toggles[] = {{&soundButton, &soundIcon}, {&vibrationButton, &vibrationIcon}};
  for (const auto& [toggle, icon] : toggles) {
    auto& look = toggle->Object().AddComponent<SwitchLook>();
    look.image = icon;
    look.face = toggle->Object().GetComponent<Image>();
    // Named after the button, so sound gives "soundButtonState", unlike SwitchRow, which would
    // give "soundState".
    look.caption = &b.Label(toggle->Object(), toggle->Object().name + "State", "", "switchState");
    // The icon's address tells the two rows apart; a third entry in the table would fall through
    // to the vibration sprite.
    look.onSprite = icon == &soundIcon ? settings.soundOnSprite : settings.vibrationOnSprite;
    SwitchColours(layout, look);
  }
  b.Label(main, "notationLabel", "NUMBERS", "settingLabel");
  Button& notationButton = b.MakeButton(main, "notationButton", "12.3M", {}, nullptr);
  auto& notation = settingsObject.AddComponent<NumberNotationSwitch>();
  notation.button = &notationButton;
  notation.caption = notationButton.Object().FindChild("notationButtonCaption")->GetComponent<Text>();
  SwitchRow<ReminderSwitch>(b, layout, main, "reminders", "REMINDERS");
  // Said only where reminders exist and cannot come while the game is closed.
  Text& remindersNote = b.Label(main, "remindersNote", "Reminders show only while the game is open");
  const NotificationPresenter* presenter = NotificationPresenter::Current;
  // The null test comes first so that a missing presenter is never asked. No presenter hides the
  // note, and so does one that reminds while closed; it stays only for a presenter that answers
  // false.
  if (!presenter || presenter->RemindsWhileClosed()) remindersNote.Object().SwitchOff();

  // The second page: personalised advertising (the answer given on the first start, changeable
  // here), the statistics, the saves and the cloud save.
  SwitchRow<ConsentSetting>(b, layout, more, "adsConsent", "PERSONAL ADS");
  // Opened with PushObject below and closed through the GUI's back step, so closing it goes by the
  // same GUI that opened it.
  SceneObject& statisticsPanel = b.Panel(panels, "statisticsPanel", "STATISTICS", [g] { g->BackFromUpgradeButton(); });
  // Capturing `b` by reference is fine here because BuildStatisticsPanel uses the callback only
  // during the call and does not store it.
  BuildStatisticsPanel(statisticsPanel, [&b](SceneObject& parent, std::string name, std::string text, const std::string& kind) -> Text& {
    return b.Label(parent, std::move(name), std::move(text), kind);
  });
  b.MakeButton(more, "statisticsButton", "STATISTICS", {}, [g, &statisticsPanel] { g->PushObject(&statisticsPanel); });
  BuildSavePanels(scene, root, more, SaveParts(b, panels));
  BuildCloudSave(scene, root, more, SaveParts(b, panels));
  settingsObject.AddComponent<SaveSafety>().note = &b.Label(more, "saveSafetyNote", "");
  // Done last, when all three pages have their rows, so the panel starts on the first page.
  pages->Show(0);
  return settings;
}

}  // namespace kindling
