#include "scenes/guidance_builder.hpp"

#include <string>

#include "platform/widgets/button.hpp"
#include "scenes/screen_builder.hpp"
#include "ui/badge_notifier.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"
#include "ui/panel_open_manager.hpp"
#include "ui/smart_ui_ai_manager.hpp"
#include "ui/tutorial_ai.hpp"
#include "ui/tutorial_manager.hpp"
#include "ui/ui_text_type_writer.hpp"

namespace kindling {
namespace {

using namespace screen;

constexpr float kHintFontSize = 40.0f;
constexpr Color kBubbleColour{0.12f, 0.08f, 0.06f, 1.0f};
constexpr float kUpgradeIdleSeconds = 20.0f;
constexpr float kLevelUpIdleSeconds = 10.0f;
constexpr float kRestSeconds = 30.0f;
// Over the upgrade panel, above its offers: the hire hint over the hire button on the right,
// the upgrade hint on the left.
constexpr Vec2 kHireHintAt{300, 520};
constexpr Vec2 kUpgradeHintAt{-300, 520};
// Low enough to stay clear of the visitor's button above the column on a landscape screen.
constexpr Vec2 kLowHintSize{420, 88};
// Under the picture's name, between the shop and settings buttons and above the row of offers
// (the visitor's among them): a hint covers no button it is not about.
constexpr Vec2 kTopHintAt{0, -380};
constexpr Vec2 kLevelHintSize{540, 160};
constexpr float kLevelHintFontSize = 34.0f;  // its three lines fit the short bubble
constexpr Vec2 kLevelIdleHintSize{540, 100};

// A dark bubble with white text. Touches pass through it: it goes when what it points at is used.
Text& Bubble(ScreenBuilder& b, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
             std::string text, float fontSize = kHintFontSize) {
  SceneObject& bubble = b.Node(&parent, name, anchor, anchor, at, size);
  ScreenBuilder::Box(bubble, kBubbleColour, false).sprite = "pill";
  Text& label = b.Label(bubble, name + "Text", std::move(text), fontSize, kCentre, {0, 0},
                        {size.x - 40, size.y - 20}, kLightInk);
  bubble.SwitchOff();
  return label;
}

}  // namespace

void BuildGuidance(Scene& scene, GamePlayGui& gui, HudScript& hud, SceneObject& safe) {
  ScreenBuilder b(scene);
  SceneObject* upgradePanel = gui.farmerCountButton ? gui.farmerCountButton->Object().Parent() : nullptr;
  SceneObject& low = upgradePanel ? *upgradePanel : safe;

  // A new player's hints.
  TutorialAI& tutorial = scene.CreateObject("TutorialAI", &safe).AddComponent<TutorialAI>();
  Text& hire = Bubble(b, low, "hireMoreWorker", kBottom, kHireHintAt, kLowHintSize, "Hire more workers!");
  tutorial.hireMoreWorker = hire.Object().Parent();
  Text& level = Bubble(b, safe, "levelUpTutorialPanel", kTop, kTopHintAt, kLevelHintSize, "", kLevelHintFontSize);
  tutorial.levelUpPanel = level.Object().Parent();
  tutorial.levelUpTutorialText = &level.Object().AddComponent<UiTextTypeWriter>();
  tutorial.levelUpTutorialText->text = &level;
  gui.tutorialManager = &tutorial;

  // The idle hints: an affordable upgrade left alone, and a full level bar left alone.
  SmartUIAIManager& idle = scene.CreateObject("SmartUIAIManager", &safe).AddComponent<SmartUIAIManager>();
  idle.isAbTest = true;
  idle.hudScript = &hud;
  idle.farmingBtns = {gui.farmerEarningButton, gui.farmerSpeedButton, gui.farmerCountButton};
  struct Hint {
    SceneObject* home;
    Panels kind;
    float idleSeconds;
    SceneObject* busyWith;
    Text* bubble;
    const char* text;
  };
  const Hint hints[] = {
      {&low, Panels::FarmerPanel, kUpgradeIdleSeconds, tutorial.hireMoreWorker,
       &Bubble(b, low, "upgradeHint", kBottom, kUpgradeHintAt, kLowHintSize, ""), "Upgrade your crew!"},
      {&hud.Object(), Panels::LevelUp, kLevelUpIdleSeconds, tutorial.levelUpPanel,
       &Bubble(b, safe, "levelUpHint", kTop, kTopHintAt, kLevelIdleHintSize, ""), "Level up for a bonus!"},
  };
  for (const Hint& h : hints) {
    PanelOpenManager& timer = h.home->AddComponent<PanelOpenManager>();
    timer.currentPanel = h.kind;
    timer.maxTimer = h.idleSeconds;
    timer.maxTimeToEnableAgain = kRestSeconds;
    idle.panelOpenManagers.push_back(&timer);
    idle.Panels.push_back(h.busyWith);
    idle.dialogue.push_back(h.bubble->Object().Parent());
    idle.panelText.push_back(h.bubble);
    idle.stringToShow.emplace_back(h.text);
  }
  // Using what a hint is about closes its bubble and starts its idle time again.
  PanelOpenManager* upgradeTimer = idle.panelOpenManagers[0];
  SceneObject* upgradeBubble = idle.dialogue[0];
  for (Button* button : idle.farmingBtns) {
    if (button) button->AddListener([upgradeTimer, upgradeBubble] {
        upgradeTimer->Pressed();
        upgradeBubble->SwitchOff();
      });
  }
  PanelOpenManager* levelTimer = idle.panelOpenManagers[1];
  SceneObject* levelBubble = idle.dialogue[1];
  if (Button* levelButton = hud.levelButton ? hud.levelButton->GetComponent<Button>() : nullptr) {
    levelButton->AddListener([levelTimer, levelBubble] {
      levelTimer->Pressed();
      levelBubble->SwitchOff();
    });
  }

  // The tab badge and the tutorial's record; this screen has one tab, so the badge stays hidden.
  SceneObject& badgeObject = b.Node(&low, "badgeNotifier", kTop, kTop, {0, 0}, {0, 0});
  BadgeNotifier& badge = badgeObject.AddComponent<BadgeNotifier>();
  SceneObject& dot = b.Node(&badgeObject, "imgNotifier", kCentre, kCentre, {0, 0}, {40, 40});
  ScreenBuilder::Box(dot, kMarkerColour, false).sprite = "pill";
  dot.SwitchOff();
  badge.imgNotifier = &dot;
  TutorialManager& record = scene.CreateObject("TutorialManager", &safe).AddComponent<TutorialManager>();
  record.levelUpPanel = tutorial.levelUpPanel;
  record.pnWorkerUpdate = tutorial.hireMoreWorker;
  record.bottomBg = upgradePanel;
}

}  // namespace kindling
