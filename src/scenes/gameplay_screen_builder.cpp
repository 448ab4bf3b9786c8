/*
 * Builds the widget tree of the playing screen on one canvas and hands its parts to the
 * GamePlayGui, the HudScript and the returned GamePlayScreen. Under the root come the safe area
 * with the column and the hint area, then the stack of panels, then the level-end screens. Clicks
 * go to the gui through a copied pointer, or to the game manager and the VIP panel through their
 * singletons. Other builders add to the same tree, and some code finds nodes by name later, so
 * both the node names and the order of the calls matter.
 */
#include "scenes/gameplay_screen_builder.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bonus/vip_panel.hpp"
#include "core/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/safe_area.hpp"
#include "platform/widgets/state_colors.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/bonus_ui_builder.hpp"
#include "scenes/first_time_notes_builder.hpp"
#include "scenes/guidance_builder.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "scenes/level_up_panel_builder.hpp"
#include "scenes/rate_us_builder.hpp"
#include "scenes/reward_offer_button.hpp"
#include "scenes/settings_panel_builder.hpp"
#include "ui/coin_movement.hpp"
#include "ui/coins_move.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"
#include "ui/picture_progress.hpp"
#include "ui/reward_button.hpp"
#include "ui/save_problem_notice.hpp"
#include "ui/screen_layout.hpp"
#include "ui/screen_orientation.hpp"
#include "ui/tutorial_ai.hpp"

namespace kindling {
namespace {

// Taking the step as a member pointer lets one null check serve every button. The instance is read
// at the press, so a button pressed without a game manager does nothing.
void CallGameManager(void (GameManager::*step)()) {
  if (GameManager::Instance) (GameManager::Instance->*step)();
}

// VipPanel::instance is read at the press as well, so these buttons can be built before any
// VipPanel exists.
void CallVipPanel(void (VipPanel::*step)()) {
  if (VipPanel::instance) (VipPanel::instance->*step)();
}

// One row for each upgrade. The caption is shown text; the other entries are node names. Rows are
// matched by index with the arrays of gui fields in BuildGamePlayScreen, so moving a row means
// moving the same entry in each of those arrays.
struct UpgradeColumn {
  const char* button;
  const char* caption;
  const char* price;
  const char* level;
  const char* gain;
  const char* icon;
  const char* tag;
  const char* burst;
};

}  // namespace

// Loaded on the first call and kept for the rest of the run, so an edited file shows only after a
// restart. Callers share this one object, including any changes made to it.
ScreenLayout& ShippedScreenLayout() {
  static ScreenLayout layout = ScreenLayout::Load(std::string(KINDLING_ASSETS_DIR) + "/screens/gameplay.json");
  return layout;
}

GamePlayScreen BuildGamePlayScreen(Scene& scene, ScreenLinks* links) { return BuildGamePlayScreen(scene, ShippedScreenLayout(), links); }

// The result holds plain pointers to objects that live in the scene, so it must not be used after
// the scene is gone. The links pointer is stored in the gui and has to last as long as the gui
// does.
GamePlayScreen BuildGamePlayScreen(Scene& scene, ScreenLayout& layout, ScreenLinks* links) {
  LayoutScreenBuilder b(scene, layout);
  GamePlayScreen out;

  SceneObject& root = scene.CreateObject("GamePlayCanvas");
  out.canvas = &root.AddComponent<Canvas>();
  out.canvas->referenceSize = layout.Reference();
  out.canvas->scaleMode = CanvasScale::Fit;
  auto& orientation = root.AddComponent<ScreenOrientation>();
  orientation.canvas = out.canvas;
  // The canvas starts with this same upright size; the landscape size and the aspect limit are
  // only handed over for the orientation component to use.
  orientation.uprightReference = layout.Reference();
  orientation.landscapeReference = layout.LandscapeReference();
  orientation.minAspect = layout.LandscapeAspect();
  // Set before the first node is made, so that the builder knows the orientation component for all
  // of them.
  b.orientation = &orientation;

  SceneObject& guiObject = scene.CreateObject("GamePlayGui", &root);
  GamePlayGui& gui = guiObject.AddComponent<GamePlayGui>();
  out.gui = &gui;
  gui.links = links;
  // Click handlers copy this pointer because they run long after this function has returned. The
  // gui must therefore outlive its buttons.
  GamePlayGui* g = &gui;

  // Room kept free at the top and bottom edges for the status bar, notches and the home bar.
  SceneObject& safe = scene.CreateObject("SafeArea", &root);
  safe.AddComponent<RectLayout>().Stretch();
  // On a stretched rectangle sizeDelta is added to the parent's size, so the margin is taken off
  // once for each edge: a margin of 20 makes the area 40 shorter.
  safe.GetComponent<RectLayout>()->sizeDelta = {0.0f, -2.0f * layout.EdgeMargin()};
  safe.AddComponent<SafeArea>();  // off the notch and the home bar

  // The interface around the world: the whole screen upright, one side of it in landscape.
  SceneObject& column = b.Node(&safe, "screenColumn");

  // --- money and gems ---
  SceneObject& moneyParent = b.Node(&column, "totalMoneyParent");
  b.Decoration(&moneyParent, "moneyIcon");
  gui.totalMoney = &b.Label(moneyParent, "totalMoney", "0", "counterText");
  gui.totalMoneyParent = &moneyParent;

  SceneObject& gemParent = b.Node(&column, "totalCurrencyParent");
  b.Decoration(&gemParent, "gemIcon");
  gui.totalGemsText = &b.Label(gemParent, "totalGemsText", "0", "counterText");
  gui.totalCurrencyParent = &gemParent;

  // --- level bar, and the picture under way ---
  SceneObject& hudObject = b.Node(&column, "HudScript");
  HudScript& hud = hudObject.AddComponent<HudScript>();
  out.hud = &hud;
  SceneObject& barParent = b.Node(&hudObject, "levelFillBarParent");
  SceneObject& fill = b.Decoration(&barParent, "levelFillBar");
  Image* fillImage = &ImageOf(fill);
  // The bar is drawn by fill and not by scale: 0 is empty and 1 is full, so the image keeps its
  // size while it grows sideways.
  fillImage->filled = true;
  fillImage->fillMethod = FillMethod::Horizontal;
  fillImage->fillAmount = 0.0f;
  hud.levelFillBarParent = &barParent;
  hud.levelFillBar = fillImage;
  b.Decoration(&hudObject, "levelBadge");
  // The level-up button takes the bar's place when it is full, so the bar's label goes with it.
  hud.levelText = &b.Label(barParent, "levelText", "LVL. 1");
  // Hangs on the HUD node and not on the bar's parent, so hiding the bar does not hide the button
  // that takes its place.
  Button& levelButton = b.MakeButton(hudObject, "levelButton", "LEVEL UP", {}, [g] { g->LevelUpButtonClick(); });
  levelButton.Object().SwitchOff();
  hud.levelButton = &levelButton.Object();

  SceneObject& pictureObject = b.Node(&column, "pictureProgress");
  PictureProgress& picture = pictureObject.AddComponent<PictureProgress>();
  picture.nameText = &b.Label(pictureObject, "pictureName", "");
  picture.countText = &b.Label(pictureObject, "pictureCount", "");

  // --- a line saying progress is not kept, while the store cannot save ---
  SceneObject& noticeObject = b.Node(&column, "SaveProblemNotice");
  auto& saveNotice = noticeObject.AddComponent<SaveProblemNotice>();
  SceneObject& noticeLine = b.Decoration(&noticeObject, "saveProblemLine");
  b.Label(noticeLine, "saveProblemText", SaveProblemNotice::kText);
  // Only the line is switched off. The component sits on the node above it and stays on, so it can
  // bring the line back.
  noticeLine.SwitchOff();
  saveNotice.notice = &noticeLine;

  // --- openers along the edges ---
  Button& settingsButton = b.MakeButton(column, "settingButton", "", {}, [g] { g->SettingOpen(); });
  b.Decoration(&settingsButton.Object(), "settingIcon");
  Button& shopButton = b.MakeButton(column, "shopButton", "", {}, [g] { g->OnInAppButtonClick(); });
  b.Decoration(&shopButton.Object(), "shopIcon");
  b.Label(shopButton.Object(), "shopCaption", "SHOP");
  // The timed bonus offers come and go on their own timer; they start hidden.
  struct Bonus {
    const char* name;
    const char* caption;
    // Address of the gui field that receives the finished button's object; the loop writes through
    // it.
    SceneObject** field;
    void (GamePlayGui::*open)();
  };
  const Bonus bonuses[] = {
      {"superCloud", "SUPER", &gui.superCloud, &GamePlayGui::SuperCloudButtonClick},
      {"goldenWater", "GOLD", &gui.goldenWater, &GamePlayGui::GoldenWaterButtonClick},
      {"speedBoost", "SPEED", &gui.speedBoost, &GamePlayGui::SpeedBoosterButtonClick},
  };
  for (const Bonus& bonus : bonuses) {
    // Copied out of the row because the table is local and gone by the time the button is pressed.
    // The handler keeps its own copy of the member pointer.
    auto open = bonus.open;
    Button& button = b.MakeButton(column, bonus.name, bonus.caption, {}, [g, open] { (g->*open)(); });
    button.Object().SwitchOff();
    *bonus.field = &button.Object();
  }

  // --- upgrade buttons ---
  SceneObject& upgradeBar = b.Node(&column, "upgradePanel");
  const UpgradeColumn columns[] = {
      {"farmerEarningButton", "PROFIT", "farmerEarningPrice", "farmerEarningLevelText", "farmerEarningGainText",
       "farmerEarningIcon", "workerEarningUpGradeTag", "workerEarningParticle"},
      {"farmerSpeedButton", "SPEED", "farmerSpeedPriceText", "farmerSpeedLevelText", "farmerSpeedGainText",
       "farmerSpeedIcon", "workerSpeedUpGradeTag", "workerSpeedParticle"},
      {"farmerCountButton", "HIRE", "farmerCountPriceText", "farmerCountLevelText", "farmerCountGainText",
       "farmerCountIcon", "workerCountUpGradeTag", "workerCountParticle"},
  };
  // These arrays hold the addresses of gui fields in the row order of the table: profit, speed,
  // hire. With i = 1 the loop fills farmerSpeedButton and its texts, lock, tag and burst, and the
  // press calls UpdateEmployeeSpeed.
  Button** buttons[] = {&gui.farmerEarningButton, &gui.farmerSpeedButton, &gui.farmerCountButton};
  Text** prices[] = {&gui.farmerEarningPrice, &gui.farmerSpeedPriceText, &gui.farmerCountPriceText};
  Text** levels[] = {&gui.farmerEarningLevelText, &gui.farmerSpeedLevelText, &gui.farmerCountLevelText};
  Text** gains[] = {&gui.farmerEarningGainText, &gui.farmerSpeedGainText, &gui.farmerCountGainText};
  SceneObject** locks[] = {&gui.farmerEarningLock, &gui.farmerSpeedLock, &gui.farmerCountLock};
  SceneObject** tags[] = {&gui.workerEarningUpGradeTag, &gui.workerSpeedUpGradeTag, &gui.workerCountUpGradeTag};
  SceneObject** bursts[] = {&gui.workerEarningParticle, &gui.workerSpeedParticle, &gui.workerCountParticle};
  void (GamePlayGui::*presses[])() = {&GamePlayGui::UpdateFarmerEarning, &GamePlayGui::UpdateEmployeeSpeed,
                                      &GamePlayGui::UpdateEmployeeCount};
  // The bound is the length of each array above. A fourth upgrade needs a row in the table, an
  // entry in every array and a higher bound.
  for (std::size_t i = 0; i < 3; ++i) {
    const UpgradeColumn& c = columns[i];
    auto press = presses[i];
    SceneObject& buttonObject = b.Node(&upgradeBar, c.button);
    // The first child is the affordability marker, drawn first so it frames the button.
    b.Decoration(&buttonObject, std::string(c.button) + "Marker", "upgradeMarker");
    // The node name is made from the button's name and so stays unique, as in
    // farmerSpeedButtonFace, while the last argument is the same for all three columns.
    b.Decoration(&buttonObject, std::string(c.button) + "Face", "upgradeFace");
    // The component goes straight on the node, whose marker and face are already its first
    // children. The icon, texts and lock are added later and are therefore drawn over them.
    Button& button = buttonObject.AddComponent<Button>();
    button.AddListener([g, press] { (g->*press)(); });
    b.Decoration(&buttonObject, c.icon);
    b.Label(buttonObject, std::string(c.button) + "Caption", c.caption, "upgradeCaption");
    *gains[i] = &b.Label(buttonObject, c.gain, "", "upgradeGain");
    *prices[i] = &b.Label(buttonObject, c.price, "0", "upgradePrice");
    *levels[i] = &b.Label(buttonObject, c.level, "lvl. 1", "upgradeLevel");
    *locks[i] = &b.Decoration(&buttonObject, std::string(c.button) + "Lock", "upgradeLock");
    *buttons[i] = &button;

    // The tag over an affordable upgrade; its first child grows sideways as it appears.
    SceneObject& tag = b.Node(&upgradeBar, c.tag);
    SceneObject& tagBar = b.Decoration(&tag, std::string(c.tag) + "Bar", "upgradeTagBar");
    b.Label(tagBar, std::string(c.tag) + "Caption", "UPGRADE", "upgradeTagCaption");
    // Only the width goes to zero; height and depth keep their scale, so growing x alone brings
    // back the full bar.
    tagBar.transform.SetLocalScale(tagBar.transform.LocalScale().WithX(0.0f));
    tag.SwitchOff();
    *tags[i] = &tag;

    SceneObject& burst = b.Decoration(&buttonObject, c.burst, "upgradeBurst");
    burst.SwitchOff();
    *bursts[i] = &burst;
  }

  // The rewarded offers, in the order hire, speed, profit; each over its own upgrade.
  const char* offerCaptions[] = {"FREE HIRE", "FREE SPEED", "FREE PROFIT"};
  // Captions and types are paired by index, and the gui keeps the offers under the same index.
  // Mind that hiring is 0 here but 2 among the upgrade columns.
  const RewardType offerTypes[] = {RewardType::Hiring, RewardType::Speed, RewardType::Profit};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = "upgradeRvButtons[" + std::to_string(i) + "]";
    RewardButton& offer = RewardOfferButton(b, upgradeBar, name, offerCaptions[i], offerTypes[i]);
    offer.Object().SwitchOff();
    gui.upgradeRvButtons[i] = &offer;
  }

  // --- flying coins and gems ---
  auto flyers = [&](const char* name, const char* kind) -> SceneObject& {
    SceneObject& group = b.Node(&column, name);
    // The target is a node of the group too, and all six coins share it, so the whole burst ends
    // in one place.
    SceneObject& destination = b.Node(&group, std::string(name) + "Target");
    auto& movement = group.AddComponent<CoinMovement>();
    // The offsets spread evenly about the node: x runs -150, -90, -30, 30, 90, 150 and y repeats
    // 0, -40, -80. Coin 4, for example, is moved by (90, -40).
    for (int i = 0; i < 6; ++i) {
      SceneObject& coin = b.Decoration(&group, std::string(name) + "Coin" + std::to_string(i), kind);
      // Scattered round the node's place, so a burst does not fly as one.
      coin.transform.SetLocalPosition(coin.transform.LocalPosition() +
                                      Vec3{static_cast<float>(-150 + 60 * i), static_cast<float>(-40 * (i % 3)), 0.0f});
      auto& move = coin.AddComponent<CoinsMove>();
      move.destination = &destination;
      movement.coins.push_back(&move);
    }
    // Switched off as a group, so one switch on the group shows all its coins together.
    group.SwitchOff();
    return group;
  };
  gui.moveAbleCoins = &flyers("moveAbleCoins", "flyingCoin");
  gui.moveAbleGems = &flyers("moveAbleGems", "flyingGem");

  // --- panels of the stack ---
  SceneObject& panels = scene.CreateObject("Panels", &root);
  panels.AddComponent<RectLayout>().Stretch();
  // The closing action shared by the panels that simply go back. Panels that need another way out
  // pass their own handler.
  auto pop = [g] { g->BackFromUpgradeButton(); };
  gui.levelUpPanel = &b.Panel(panels, "levelUpPanel", "LEVEL UP", pop);
  // Keep this after the line that sets gui.levelUpPanel, as the panel is reached through the gui
  // and not passed separately.
  BuildLevelUpPanel(b, gui, hud);
  gui.superCloudPanel = &b.Panel(panels, "superCloudPanel", "SUPER WORKER", pop);
  gui.speedBoosterPanel = &b.Panel(panels, "speedBoosterPanel", "SPEED BOOST", pop);
  gui.goldenWaterPanel = &b.Panel(panels, "goldenWaterPanel", "GOLDEN STICKS", pop);
  gui.wellPanelUpgrade = &b.Panel(panels, "wellPanelUpgrade", "UPGRADE", pop);
  gui.wellPanelPrestige = &b.Panel(panels, "wellPanelPrestige", "PRESTIGE", pop);
  gui.vipDogPanel = &b.Panel(panels, "vipDogPanel", "VIP", pop);
  // The contents go into the panel's child named after the panel with Window added. The result is
  // used at once, so that name has to match exactly.
  b.Decoration(gui.vipDogPanel->FindChild("vipDogPanelWindow"), "vipDogCoinIcon");
  gui.vipDogBonusText = &b.Label(*gui.vipDogPanel->FindChild("vipDogPanelWindow"), "vipDogBonusText", "0");
  // The visitor's gift: the advertised reward, the plain claim and the way out, which all send
  // the visitor away.
  gui.vipPanel = &b.Panel(panels, "vipPanel", "VIP VISITOR", [] { CallVipPanel(&VipPanel::NoThanksClick); });
  SceneObject& vipWindow = *gui.vipPanel->FindChild("vipPanelWindow");
  for (int i = 0; i < 2; ++i) b.Decoration(&vipWindow, "vipLogo[" + std::to_string(i) + "]");
  b.Label(vipWindow, "vipGiftText", VipPanel::kGiftText);
  b.Decoration(&vipWindow, "vipCoinIcon");
  // No pointer to this text is kept here, so code that fills in the amount has to find it by its
  // node name.
  b.Label(vipWindow, "vipRewardText", "0");
  // AdMark::Own goes with the watch icon added by hand below; the double button of the level-end
  // window is made the same way.
  RewardButton& vipWatch =
      RewardOfferButton(b, vipWindow, "vipWatchButton", "WATCH AD", RewardType::VipMatchStick, {}, AdMark::Own);
  b.Decoration(&vipWatch.Object(), "vipWatchIcon");
  // Made without a caption because the label below, with its own node name, carries the word and
  // the amount together.
  Button& vipClaim = b.MakeButton(vipWindow, "vipClaimButton", "", {}, [] { CallVipPanel(&VipPanel::ClaimClick); });
  b.Label(vipClaim.Object(), "vipClaimText", "CLAIM 0");
  // One button a visitor variant, shown while that visitor is on the field.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "vipButton[" + std::to_string(i) + "]";
    // Hangs on the safe area and not on the column, so it is not tied to the column's side in
    // landscape. The indexed names are also what the first-time notes and the camera fit look up.
    Button& open = b.MakeButton(safe, name, "", "vipButton", [] { CallVipPanel(&VipPanel::OpenPanel); });
    b.Decoration(&open.Object(), name + "Icon", "vipButtonIcon");
    b.Label(open.Object(), name + "Caption", "VIP", "vipButtonCaption");
    open.Object().SwitchOff();
  }
  gui.truckSellingPanel = &b.Panel(panels, "truckSellingPanel", "TRUCK", [g] { g->HideTruckSellingPanel(); });
  gui.shopPanel = &b.Panel(panels, "shopPanel", "SHOP", [g] { g->OnInAppHideButtonClick(); });
  gui.notEnoughCash = &b.Panel(panels, "notEnoughCash", "NOT ENOUGH GEMS", [g] { g->HideNotEnoughGemsPanel(); });
  SceneObject& notEnoughWindow = *gui.notEnoughCash->FindChild("notEnoughCashWindow");
  b.Decoration(&notEnoughWindow, "notEnoughCashGemIcon");
  b.Label(notEnoughWindow, "notEnoughCashText", "Get more gems in the shop");
  b.MakeButton(*gui.notEnoughCash->FindChild("notEnoughCashWindow"), "notEnoughCashShopButton", "SHOP", {},
               [g] { g->NotEnoughCashInappBtn(); });
  // Has to come before BuildFirstTimeNotes, which looks up offer buttons by name and passes over
  // those that do not exist yet.
  BuildBonusUi(scene, gui, column, panels, b);

  // Returned to the caller because the sound manager is built later and takes these settings.
  out.settings = &BuildSettingsPanel(scene, b, layout, gui, root, panels);

  // The rating questions wait until no other panel is up (ModalPanels).
  BuildRateUsPanels(scene, panels, b.orientation);

  // --- level end ---
  SceneObject& levelEnd = scene.CreateObject("LevelEnd", &root);
  // Made after the panel stack under the same root, so the level-end screens are drawn over the
  // panels.
  levelEnd.AddComponent<RectLayout>().Stretch();
  SceneObject& congrats = b.Node(&levelEnd, "congratsPanel", "panelBackdrop");
  SceneObject& congratsWindow = b.Node(&congrats, "congratsPanelWindow");
  b.Label(congratsWindow, "congratsTitle", "LEVEL COMPLETE", "panelTitle");
  b.Decoration(&congratsWindow, "congratsGemIcon");
  gui.currentGemsOnLevel = &b.Label(congratsWindow, "currentGemsOnLevel", "0");
  RewardButton& doubleButton =
      RewardOfferButton(b, congratsWindow, "congratsDoubleButton", "", RewardType::Congrats, {}, AdMark::Own);
  // What the button pays, and that a film pays it.
  b.Decoration(&doubleButton.Object(), "congratsDoubleWatchIcon");
  b.Decoration(&doubleButton.Object(), "congratsDoubleGemIcon");
  gui.doubleGemsOnLevel = &b.Label(doubleButton.Object(), "doubleGemsOnLevel", "0");
  Button& cross = b.MakeButton(congratsWindow, "congratsCrossButton", "CLAIM", {}, [g] { g->HideCongratsGemsPanel(); });
  // The plain claim starts hidden, which leaves the double button as the only one in the window
  // until the gui shows this one.
  cross.Object().SwitchOff();
  gui.congratsCrossButton = &cross.Object();
  congrats.SwitchOff();
  gui.congratsPanel = &congrats;

  // GamePlayLinks looks for the FireAnimation on this very object, so the sparks have to be added
  // here and not on a child.
  SceneObject& fireAndSkip = scene.CreateObject("fireAndSkipPanel", &levelEnd);
  fireAndSkip.AddComponent<RectLayout>().Stretch();
  Button& fireButton = b.MakeButton(fireAndSkip, "fireButton", "FIRE", {}, [g] { g->GetFire(); });
  gui.fireButton = &fireButton.Object();
  SceneObject& hand = b.Decoration(&fireAndSkip, "fireConformationPanelHand");
  hand.SwitchOff();
  gui.fireConformationPanelHand = &hand;
  // Skipping goes straight to the game manager, while the fire button goes through the gui.
  b.MakeButton(fireAndSkip, "SkipButton", "SKIP", {}, [] { CallGameManager(&GameManager::SkipButton); });
  fireAndSkip.SwitchOff();
  gui.fireAndSkipPanel = &fireAndSkip;

  SceneObject& nextLevel = scene.CreateObject("nextLevelPanel", &levelEnd);
  nextLevel.AddComponent<RectLayout>().Stretch();
  // The panel goes as the button is pressed: the reload takes a while, and a second tap meanwhile
  // must not skip a level.
  b.MakeButton(nextLevel, "nextLevelButton", "NEXT LEVEL", {}, [g] {
    g->ShowNextLevelPanel(false);
    CallGameManager(&GameManager::NextLevel);
  });
  nextLevel.SwitchOff();
  gui.nextLevelPanel = &nextLevel;

  // Hints stand over the world: the whole screen upright, beside the column in landscape.
  SceneObject& hintArea = b.Node(&safe, "hintArea");
  BuildGuidance(scene, gui, hud, hintArea);
  // The tutorial manager is read from the gui, so guidance has to be built first. The cast gives
  // null when there is no manager or it is of another type, and the notes are then built without
  // the tutorial links.
  BuildFirstTimeNotes(scene, b, hintArea, dynamic_cast<TutorialAI*>(gui.tutorialManager));

  // Reported once the whole tree is built, so that problems met along the way are included. They
  // are only logged and do not stop the screen from being returned.
  for (const std::string& problem : layout.Problems()) Log::Warning("screen layout: " + problem);
  // The money and gem counters are left out, so hiding this list leaves them in view.
  out.hideAbleUi = {&upgradeBar, &hudObject, &pictureObject, &settingsButton.Object(), &shopButton.Object()};
  return out;
}

}  // namespace kindling
