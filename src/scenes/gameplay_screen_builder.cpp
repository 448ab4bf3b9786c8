#include "scenes/gameplay_screen_builder.hpp"

#include <functional>
#include <string>

#include "core/game_manager.hpp"
#include "core/settings_script.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/safe_area.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/bonus_ui_builder.hpp"
#include "scenes/level_up_panel_builder.hpp"
#include "scenes/screen_builder.hpp"
#include "ui/coin_movement.hpp"
#include "ui/coins_move.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"
#include "ui/reward_button.hpp"
#include "ui/save_problem_notice.hpp"
#include "ui/switch_look.hpp"

namespace kindling {
namespace {

using namespace screen;

// Reference screen: a portrait phone. The canvas fits it whole into any screen; everything is
// anchored to the edge it belongs to, so taller or wider screens only add room in between.
constexpr Vec2 kReference{1080.0f, 1920.0f};
// Room kept free at the top and bottom edges for the status bar, notches and the home bar.
constexpr float kEdgeMargin = 48.0f;

void CallGameManager(void (GameManager::*step)()) {
  if (GameManager::Instance) (GameManager::Instance->*step)();
}

struct UpgradeColumn {
  const char* button;
  const char* caption;
  const char* price;
  const char* level;
  const char* tag;
  const char* burst;
  float x;
};

}  // namespace

GamePlayScreen BuildGamePlayScreen(Scene& scene, ScreenLinks* links) {
  ScreenBuilder b(scene);
  GamePlayScreen out;

  SceneObject& root = scene.CreateObject("GamePlayCanvas");
  out.canvas = &root.AddComponent<Canvas>();
  out.canvas->referenceSize = kReference;
  out.canvas->scaleMode = CanvasScale::Fit;

  SceneObject& guiObject = scene.CreateObject("GamePlayGui", &root);
  GamePlayGui& gui = guiObject.AddComponent<GamePlayGui>();
  out.gui = &gui;
  gui.links = links;
  GamePlayGui* g = &gui;

  SceneObject& safe = b.Stretched(&root, "SafeArea");
  {
    auto* rect = safe.GetComponent<RectLayout>();
    rect->sizeDelta = {0.0f, -2.0f * kEdgeMargin};
  }
  safe.AddComponent<SafeArea>();  // off the notch and the home bar

  // --- money and gems ---
  SceneObject& moneyParent = b.Node(&safe, "totalMoneyParent", kTop, kTop, {-260, 0}, {500, 130});
  ScreenBuilder::Box(moneyParent, kBarColour);
  ScreenBuilder::Box(b.Node(&moneyParent, "moneyIcon", {0, 0.5f}, {0, 0.5f}, {20, 0}, {90, 90}), kCoinColour, false);
  gui.totalMoney = &b.Label(moneyParent, "totalMoney", "0", 72.0f, kCentre, {40, 0}, {360, 110}, kLightInk);
  gui.totalMoneyParent = &moneyParent;

  SceneObject& gemParent = b.Node(&safe, "totalCurrencyParent", kTop, kTop, {260, 0}, {500, 130});
  ScreenBuilder::Box(gemParent, kBarColour);
  ScreenBuilder::Box(b.Node(&gemParent, "gemIcon", {0, 0.5f}, {0, 0.5f}, {20, 0}, {90, 90}), kGemColour, false);
  gui.totalGemsText = &b.Label(gemParent, "totalGemsText", "0", 72.0f, kCentre, {40, 0}, {360, 110}, kLightInk);
  gui.totalCurrencyParent = &gemParent;

  // --- level bar ---
  SceneObject& hudObject = b.Node(&safe, "HudScript", kTop, kTop, {0, -160}, {1000, 130});
  HudScript& hud = hudObject.AddComponent<HudScript>();
  out.hud = &hud;
  SceneObject& barParent = b.Stretched(&hudObject, "levelFillBarParent");
  ScreenBuilder::Box(barParent, kBarColour);
  SceneObject& fill = b.Stretched(&barParent, "levelFillBar");
  Image& fillImage = ScreenBuilder::Box(fill, kFillColour, false);
  fillImage.filled = true;
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.fillAmount = 0.0f;
  hud.levelFillBarParent = &barParent;
  hud.levelFillBar = &fillImage;
  hud.levelText = &b.Label(hudObject, "levelText", "LVL. 1", 56.0f, kCentre, {0, 0}, {600, 110}, kLightInk);
  Button& levelButton = b.MakeButton(hudObject, "levelButton", "LEVEL UP", kOfferColour, kCentre, kCentre, {0, -150},
                                     {520, 140}, [g] { g->LevelUpButtonClick(); });
  levelButton.Object().SwitchOff();
  hud.levelButton = &levelButton.Object();

  // --- a line saying progress is not kept, while the store cannot save ---
  SceneObject& noticeObject = b.Node(&safe, "SaveProblemNotice", kTop, kTop, {0, -470}, {760, 80});
  auto& saveNotice = noticeObject.AddComponent<SaveProblemNotice>();
  SceneObject& noticeLine = b.Stretched(&noticeObject, "saveProblemLine");
  ScreenBuilder::Box(noticeLine, kBarColour, false);
  b.Label(noticeLine, "saveProblemText", SaveProblemNotice::kText, 44.0f, kCentre, {0, 0}, {740, 70}, kLightInk);
  noticeLine.SwitchOff();
  saveNotice.notice = &noticeLine;

  // --- openers along the edges ---
  Button& settingsButton = b.MakeButton(safe, "settingButton", "=", kBarColour, kTopRight, kTopRight, {-10, -320},
                                        {150, 150}, [g] { g->SettingOpen(); });
  Button& shopButton = b.MakeButton(safe, "shopButton", "SHOP", kButtonColour, kTopLeft, kTopLeft, {10, -320},
                                    {220, 150}, [g] { g->OnInAppButtonClick(); });
  // The timed bonus offers come and go on their own timer; they start hidden.
  struct Bonus {
    const char* name;
    const char* caption;
    SceneObject** field;
    void (GamePlayGui::*open)();
    float y;
  };
  const Bonus bonuses[] = {
      {"superCloud", "SUPER", &gui.superCloud, &GamePlayGui::SuperCloudButtonClick, -500},
      {"goldenWater", "GOLD", &gui.goldenWater, &GamePlayGui::GoldenWaterButtonClick, -680},
      {"speedBoost", "SPEED", &gui.speedBoost, &GamePlayGui::SpeedBoosterButtonClick, -860},
  };
  for (const Bonus& bonus : bonuses) {
    auto open = bonus.open;
    Button& button = b.MakeButton(safe, bonus.name, bonus.caption, kOfferColour, kTopLeft, kTopLeft, {10, bonus.y},
                                  {220, 150}, [g, open] { (g->*open)(); });
    button.Object().SwitchOff();
    *bonus.field = &button.Object();
  }

  // --- upgrade buttons ---
  SceneObject& upgradeBar = b.Node(&safe, "upgradePanel", kBottom, kBottom, {0, 0}, {1080, 560});
  const UpgradeColumn columns[] = {
      {"farmerEarningButton", "PROFIT", "farmerEarningPrice", "farmerEarningLevelText", "workerEarningUpGradeTag",
       "workerEarningParticle", -355},
      {"farmerSpeedButton", "SPEED", "farmerSpeedPriceText", "farmerSpeedLevelText", "workerSpeedUpGradeTag",
       "workerSpeedParticle", 0},
      {"farmerCountButton", "HIRE", "farmerCountPriceText", "farmerCountLevelText", "workerCountUpGradeTag",
       "workerCountParticle", 355},
  };
  Button** buttons[] = {&gui.farmerEarningButton, &gui.farmerSpeedButton, &gui.farmerCountButton};
  Text** prices[] = {&gui.farmerEarningPrice, &gui.farmerSpeedPriceText, &gui.farmerCountPriceText};
  Text** levels[] = {&gui.farmerEarningLevelText, &gui.farmerSpeedLevelText, &gui.farmerCountLevelText};
  SceneObject** tags[] = {&gui.workerEarningUpGradeTag, &gui.workerSpeedUpGradeTag, &gui.workerCountUpGradeTag};
  SceneObject** bursts[] = {&gui.workerEarningParticle, &gui.workerSpeedParticle, &gui.workerCountParticle};
  void (GamePlayGui::*presses[])() = {&GamePlayGui::UpdateFarmerEarning, &GamePlayGui::UpdateEmployeeSpeed,
                                      &GamePlayGui::UpdateEmployeeCount};
  for (std::size_t i = 0; i < 3; ++i) {
    const UpgradeColumn& c = columns[i];
    auto press = presses[i];
    SceneObject& buttonObject = b.Node(&upgradeBar, c.button, kBottom, kBottom, {c.x, 0}, {330, 320});
    // The first child is the affordability marker, drawn first so it frames the button.
    ScreenBuilder::Box(b.Stretched(&buttonObject, std::string(c.button) + "Marker"), kMarkerColour, false);
    SceneObject& face = b.Node(&buttonObject, std::string(c.button) + "Face", kCentre, kCentre, {0, 0}, {306, 296});
    ScreenBuilder::Box(face, kButtonColour, false);
    Button& button = buttonObject.AddComponent<Button>();
    button.AddListener([g, press] { (g->*press)(); });
    b.Label(buttonObject, std::string(c.button) + "Caption", c.caption, 52.0f, kTop, {0, -50}, {300, 70}, kLightInk);
    *prices[i] = &b.Label(buttonObject, c.price, "0", 60.0f, kCentre, {0, -10}, {300, 80}, kLightInk);
    *levels[i] = &b.Label(buttonObject, c.level, "lvl. 1", 44.0f, kBottom, {0, 45}, {300, 60}, kLightInk);
    *buttons[i] = &button;

    // The tag over an affordable upgrade; its first child grows sideways as it appears.
    SceneObject& tag = b.Node(&upgradeBar, c.tag, kBottom, kBottom, {c.x, 330}, {250, 60});
    SceneObject& tagBar = b.Stretched(&tag, std::string(c.tag) + "Bar");
    ScreenBuilder::Box(tagBar, kMarkerColour, false);
    b.Label(tagBar, std::string(c.tag) + "Caption", "UPGRADE", 36.0f, kCentre, {0, 0}, {250, 60});
    tagBar.transform.localScale.x = 0.0f;
    tag.SwitchOff();
    *tags[i] = &tag;

    SceneObject& burst = b.Node(&buttonObject, c.burst, kCentre, kCentre, {0, 0}, {380, 380});
    ScreenBuilder::Box(burst, Color{1.0f, 0.95f, 0.6f, 0.45f}, false);
    burst.SwitchOff();
    *bursts[i] = &burst;
  }

  // The rewarded offers, in the order hire, speed, profit; each over its own upgrade.
  const char* offerCaptions[] = {"FREE HIRE", "FREE SPEED", "FREE PROFIT"};
  const float offerX[] = {355, 0, -355};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = "upgradeRvButtons[" + std::to_string(i) + "]";
    Button& button = b.MakeButton(upgradeBar, name, offerCaptions[i], kOfferColour, kBottom, kBottom, {offerX[i], 400},
                                  {330, 130}, nullptr);
    // Pressable only while an advertisement is ready; the advertising manager pays the reward.
    button.interactable = false;
    auto& offer = button.Object().AddComponent<RewardButton>();
    offer.myButton = &button;
    button.Object().SwitchOff();
    gui.upgradeRvButtons[i] = &offer;
  }

  // --- flying coins and gems ---
  auto flyers = [&](const char* name, Color colour, Vec2 target) -> SceneObject& {
    SceneObject& group = b.Node(&safe, name, kTop, kCentre, {0, 0}, {10, 10});
    SceneObject& destination = b.Node(&group, std::string(name) + "Target", kCentre, kCentre, target, {10, 10});
    auto& movement = group.AddComponent<CoinMovement>();
    for (int i = 0; i < 6; ++i) {
      const Vec2 start{static_cast<float>(-150 + 60 * i), static_cast<float>(-900 - 40 * (i % 3))};
      SceneObject& coin = b.Node(&group, std::string(name) + "Coin" + std::to_string(i), kCentre, kCentre, start, {70, 70});
      ScreenBuilder::Box(coin, colour, false);
      auto& move = coin.AddComponent<CoinsMove>();
      move.destination = &destination;
      movement.coins.push_back(&move);
    }
    group.SwitchOff();
    return group;
  };
  gui.moveAbleCoins = &flyers("moveAbleCoins", kCoinColour, {-400, -65});
  gui.moveAbleGems = &flyers("moveAbleGems", kGemColour, {120, -65});

  // --- panels of the stack ---
  SceneObject& panels = b.Stretched(&root, "Panels");
  auto pop = [g] { g->BackFromUpgradeButton(); };
  gui.levelUpPanel = &b.Panel(panels, "levelUpPanel", "LEVEL UP", pop);
  BuildLevelUpPanel(scene, gui, hud);
  gui.superCloudPanel = &b.Panel(panels, "superCloudPanel", "SUPER WORKER", pop);
  gui.speedBoosterPanel = &b.Panel(panels, "speedBoosterPanel", "SPEED BOOST", pop);
  gui.goldenWaterPanel = &b.Panel(panels, "goldenWaterPanel", "GOLDEN STICKS", pop);
  gui.wellPanelUpgrade = &b.Panel(panels, "wellPanelUpgrade", "UPGRADE", pop);
  gui.wellPanelPrestige = &b.Panel(panels, "wellPanelPrestige", "PRESTIGE", pop);
  gui.vipDogPanel = &b.Panel(panels, "vipDogPanel", "VIP", pop);
  gui.vipDogBonusText = &b.Label(*gui.vipDogPanel->FindChild("vipDogPanelWindow"), "vipDogBonusText", "$0", 72.0f,
                                 kCentre, {0, 0}, {800, 120});
  gui.vipPanel = &b.Panel(panels, "vipPanel", "VIP VISITOR", pop);
  gui.truckSellingPanel = &b.Panel(panels, "truckSellingPanel", "TRUCK", [g] { g->HideTruckSellingPanel(); });
  gui.shopPanel = &b.Panel(panels, "shopPanel", "SHOP", [g] { g->OnInAppHideButtonClick(); });
  gui.notEnoughCash = &b.Panel(panels, "notEnoughCash", "NOT ENOUGH GEMS", [g] { g->HideNotEnoughGemsPanel(); });
  b.MakeButton(*gui.notEnoughCash->FindChild("notEnoughCashWindow"), "notEnoughCashShopButton", "SHOP", kOfferColour,
               kCentre, kCentre, {0, -200}, {400, 150}, [g] { g->NotEnoughCashInappBtn(); });
  BuildBonusUi(scene, gui, safe, panels);

  // The settings panel; its script lives on an object that is always on, so the switches
  // take their stored values (and the music starts) when the level starts, not when the
  // panel first opens.
  gui.settingPanel = &b.Panel(panels, "settingPanel", "SETTINGS", [g] { g->HideSettingPanel(); });
  SceneObject& settingsWindow = *gui.settingPanel->FindChild("settingPanelWindow");
  b.Label(settingsWindow, "soundLabel", "SOUND", 60.0f, kCentre, {-180, 150}, {400, 100});
  Button& soundButton = b.MakeButton(settingsWindow, "soundButton", "", kBarColour, kCentre, kCentre, {220, 150},
                                     {220, 140}, nullptr);
  b.Label(settingsWindow, "vibrationLabel", "VIBRATION", 60.0f, kCentre, {-180, -100}, {400, 100});
  Button& vibrationButton = b.MakeButton(settingsWindow, "vibrationButton", "", kBarColour, kCentre, kCentre,
                                         {220, -100}, {220, 140}, nullptr);
  SceneObject& settingsObject = scene.CreateObject("SettingsScript", &root);
  SettingsScript& settings = settingsObject.AddComponent<SettingsScript>();
  settings.soundButton = &soundButton;
  settings.vibrationButton = &vibrationButton;
  settings.soundImage = soundButton.Object().GetComponent<Image>();
  settings.vibrationImage = vibrationButton.Object().GetComponent<Image>();
  settings.soundOnSprite = "switch_on";
  settings.soundOffSprite = "switch_off";
  settings.vibrationOnSprite = "switch_on";
  settings.vibrationOffSprite = "switch_off";
  out.settings = &settings;
  for (Button* toggle : {&soundButton, &vibrationButton}) {
    auto& look = toggle->Object().AddComponent<SwitchLook>();
    look.image = toggle->Object().GetComponent<Image>();
    look.caption = &b.Label(toggle->Object(), toggle->Object().name + "State", "", 48.0f, kCentre, {0, 0}, {220, 140},
                            kLightInk);
    look.onSprite = "switch_on";
  }

  // --- level end ---
  SceneObject& levelEnd = b.Stretched(&root, "LevelEnd");
  SceneObject& congrats = b.Stretched(&levelEnd, "congratsPanel");
  ScreenBuilder::Box(congrats, kDimColour);
  SceneObject& congratsWindow = b.Node(&congrats, "congratsPanelWindow", kCentre, kCentre, {0, 0}, {940, 1000});
  ScreenBuilder::Box(congratsWindow, kWindowColour);
  b.Label(congratsWindow, "congratsTitle", "LEVEL COMPLETE", 72.0f, kTop, {0, -100}, {860, 120});
  ScreenBuilder::Box(b.Node(&congratsWindow, "congratsGemIcon", kCentre, kCentre, {-120, 120}, {120, 120}), kGemColour,
                     false);
  gui.currentGemsOnLevel = &b.Label(congratsWindow, "currentGemsOnLevel", "0", 96.0f, kCentre, {60, 120}, {300, 140});
  Button& doubleButton = b.MakeButton(congratsWindow, "congratsDoubleButton", "", kOfferColour, kCentre, kCentre,
                                      {0, -150}, {520, 160}, nullptr);
  doubleButton.interactable = false;
  doubleButton.Object().AddComponent<RewardButton>().myButton = &doubleButton;
  gui.doubleGemsOnLevel = &b.Label(doubleButton.Object(), "doubleGemsOnLevel", "0", 72.0f, kCentre, {0, 0}, {500, 140},
                                   kLightInk);
  Button& cross = b.MakeButton(congratsWindow, "congratsCrossButton", "CLAIM", kButtonColour, kBottom, kBottom, {0, 60},
                               {480, 150}, [g] { g->HideCongratsGemsPanel(); });
  cross.Object().SwitchOff();
  gui.congratsCrossButton = &cross.Object();
  congrats.SwitchOff();
  gui.congratsPanel = &congrats;

  SceneObject& fireAndSkip = b.Stretched(&levelEnd, "fireAndSkipPanel");
  Button& fireButton = b.MakeButton(fireAndSkip, "fireButton", "FIRE", Color{0.85f, 0.20f, 0.10f, 1.0f}, kBottom,
                                    kBottom, {0, 420}, {520, 220}, [g] { g->GetFire(); });
  gui.fireButton = &fireButton.Object();
  SceneObject& hand = b.Node(&fireAndSkip, "fireConformationPanelHand", kBottom, kBottom, {200, 320}, {140, 140});
  ScreenBuilder::Box(hand, kLightInk, false);
  hand.SwitchOff();
  gui.fireConformationPanelHand = &hand;
  b.MakeButton(fireAndSkip, "SkipButton", "SKIP", kBarColour, kBottom, kBottom, {0, 200}, {360, 140},
               [] { CallGameManager(&GameManager::SkipButton); });
  fireAndSkip.SwitchOff();
  gui.fireAndSkipPanel = &fireAndSkip;

  SceneObject& nextLevel = b.Stretched(&levelEnd, "nextLevelPanel");
  // The panel goes as the button is pressed: the reload takes a while, and a second tap meanwhile
  // must not skip a level.
  b.MakeButton(nextLevel, "nextLevelButton", "NEXT LEVEL", kOfferColour, kBottom, kBottom, {0, 300}, {600, 220},
               [g] {
                 g->nextLevelPanel->SwitchOff();
                 CallGameManager(&GameManager::NextLevel);
               });
  nextLevel.SwitchOff();
  gui.nextLevelPanel = &nextLevel;

  out.hideAbleUi = {&upgradeBar, &hudObject, &settingsButton.Object(), &shopButton.Object()};
  return out;
}

}  // namespace kindling
