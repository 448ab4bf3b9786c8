#include "scenes/bonus_ui_builder.hpp"

#include <memory>
#include <string>

#include "bonus/booster_manager.hpp"
#include "bonus/button_calls.hpp"
#include "bonus/button_script.hpp"
#include "bonus/earning_booster_timer.hpp"
#include "bonus/gem_price_look.hpp"
#include "bonus/in_game_booster.hpp"
#include "bonus/offline_bonus_manager.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "bonus/speed_booster_timer.hpp"
#include "platform/render/material.hpp"
#include "platform/widgets/state_colors.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "scenes/screen_builder.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

using namespace screen;

constexpr Color kGolden{1.0f, 0.84f, 0.12f, 1.0f};
constexpr Color kUnaffordable{0.28f, 0.31f, 0.36f, 1.0f};  // slate: white prices still read

// The shop's lists: gems, minutes and speed factor of each booster; gems and minutes of each
// time warp.
const std::vector<int> kBoosterGems{20, 50, 150, 500, 500, 1000};
const std::vector<int> kBoosterMinutes{2, 5, 15, 60, 30, 30};
const std::vector<int> kBoosterFactors{2, 2, 3, 3, 4, 5};
const std::vector<int> kTimeWarpGems{30, 50, 90};
const std::vector<int> kTimeWarpMinutes{30, 60, 120};

SceneObject& Window(SceneObject& panel) { return *panel.FindChild(panel.name + "Window"); }

// A gem price under a shop button, its look following what the player can afford: the face
// in its style's colour while affordable, its disabled colour while not.
void PriceTag(LayoutScreenBuilder& layout, Button& button, int price) {
  SceneObject& o = button.Object();
  auto& look = o.AddComponent<GemPriceLook>();
  look.face = o.GetComponent<Image>();
  look.affordable = look.face ? look.face->color : kUnaffordable;
  const auto* states = o.GetComponent<StateColors>();
  look.unaffordable = states ? states->disabled : kUnaffordable;
  look.price = price;
  layout.Decoration(&o, o.name + "GemIcon", "shopGemIcon");
  layout.Label(o, o.name + "Price", std::to_string(price), "shopPrice");
}

// An offer paid for a watched advertisement: pressable only once one is ready.
RewardButton& WatchButton(ScreenBuilder& b, SceneObject& parent, const std::string& name, RewardType type, Vec2 at,
                          Vec2 size = {460, 150}, const char* caption = "WATCH") {
  Button& button = b.MakeButton(parent, name, caption, kOfferColour, kCentre, kCentre, at, size, nullptr);
  button.interactable = false;
  auto& offer = button.Object().AddComponent<RewardButton>();
  offer.myButton = &button;
  offer.myRewardType = type;
  return offer;
}

void BuildBoosters(Scene& scene, ScreenBuilder& b, LayoutScreenBuilder& layout, GamePlayGui& gui, SceneObject& safe,
                   SceneObject& panels) {
  SceneObject& managerObject = scene.CreateObject("BoosterManager");
  BoosterManager& bm = managerObject.AddComponent<BoosterManager>();
  bm.boosterGemsRequired = kBoosterGems;
  bm.boosterTime = kBoosterMinutes;
  bm.boosterFactor = kBoosterFactors;
  bm.timeWarpGemsRequired = kTimeWarpGems;
  bm.jumpTime = kTimeWarpMinutes;
  bm.goldenMaterial = std::make_shared<Material>(kGolden);
  for (std::size_t i = 0; i < kBoosterFactors.size(); ++i) {
    bm.boosterIcon.push_back("booster_x" + std::to_string(kBoosterFactors[i]));
    SceneObject& timer = scene.CreateObject(BoosterManager::kTimerName, &managerObject);
    bm.timerPool.push_back(&timer.AddComponent<SpeedBoosterTimer>());
    timer.SwitchOff();
  }

  // The running boosters' time and total factor, brought into view while any runs.
  SceneObject& timerPanel = b.Node(&safe, "timerPanel", kTop, kTop, {0, BoosterManager::kTimerPanelHidden}, {420, 150});
  ScreenBuilder::Box(timerPanel, kBarColour, false);
  bm.timerPanel = &timerPanel;
  bm.multiplierBoosterText = &b.Label(timerPanel, "multiplierBoosterText", "x1", 64.0f, {0, 0.5f}, {80, 0}, {140, 120}, kGolden);
  bm.timerText = &b.Label(timerPanel, "timerText", "", 52.0f, {1, 0.5f}, {-130, 0}, {250, 120}, kLightInk);

  // The shop: boosters and time warps, each where the layout puts it.
  SceneObject& shop = Window(*gui.shopPanel);
  layout.Label(shop, "shopBoostersTitle", "SPEED BOOSTERS");
  for (std::size_t i = 0; i < kBoosterFactors.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string name = "boosterButton" + std::to_string(i);
    Button& button = layout.MakeButton(shop, name, "", {}, nullptr);
    auto& calls = button.Object().AddComponent<ButtonCalls>();
    button.AddListener([&calls, index] { calls.ButtonClick(index); });
    layout.Label(button.Object(), name + "Factor", "x" + std::to_string(kBoosterFactors[i]), "boosterFactor");
    layout.Label(button.Object(), name + "Time", std::to_string(kBoosterMinutes[i]) + " MIN", "boosterTime");
    PriceTag(layout, button, kBoosterGems[i]);
  }
  layout.Label(shop, "shopTimeWarpsTitle", "TIME WARPS");
  Text** warpLabels[] = {&bm.timeWarp30, &bm.timeWarp60, &bm.timeWarp120};
  for (std::size_t i = 0; i < kTimeWarpMinutes.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string name = "timeWarpButton" + std::to_string(i);
    Button& button = layout.MakeButton(shop, name, "", {}, [index] {
      if (BoosterManager::instance) BoosterManager::instance->On_Time_Warp_ButtonClick(index);
    });
    layout.Label(button.Object(), name + "Time", std::to_string(kTimeWarpMinutes[i]) + " MIN", "timeWarpTime");
    *warpLabels[i] = &layout.Label(button.Object(), name + "Amount", "$0", "timeWarpAmount");
    PriceTag(layout, button, kTimeWarpGems[i]);
  }
  WatchButton(b, shop, "freeGemsButton", RewardType::Free30Gems, {0, -530}, {600, 110}, "WATCH: 30 FREE GEMS");

  // Shown over the shop after a purchase; not on the stack.
  SceneObject& bought = layout.Node(&panels, "boosterPanel", "panelBackdrop");
  SceneObject& boughtWindow = layout.Node(&bought, "boosterPanelWindow");
  bm.iconImage = &ImageOf(layout.Decoration(&boughtWindow, "iconImage"));
  bm.boosterPanelText = &layout.Label(boughtWindow, "boosterPanelText", "");
  layout.MakeButton(boughtWindow, "boosterPanelOkButton", "OK", {}, [] {
    if (BoosterManager::instance) BoosterManager::instance->HideBoosterPanel();
  });
  bought.SwitchOff();
  bm.boosterPanel = &bought;

  SceneObject& warp = layout.Node(&panels, "timeRewardPanel", "panelBackdrop");
  SceneObject& warpWindow = layout.Node(&warp, "timeRewardPanelWindow");
  layout.Label(warpWindow, "timeRewardTitle", "TIME WARP");
  bm.timeTextAmount = &layout.Label(warpWindow, "timeTextAmount", "$0");
  layout.MakeButton(warpWindow, "timeRewardCollectButton", "COLLECT", {}, [] {
    if (BoosterManager::instance) BoosterManager::instance->OnTimeWarpCollectButtonClick();
  });
  warp.SwitchOff();
  bm.timeRewardPanel = &warp;
}

void BuildOffers(Scene& scene, ScreenBuilder& b, GamePlayGui& gui, SceneObject& safe) {
  struct RewardPanel {
    SceneObject* panel;
    const char* text;
    RewardType type;
  };
  const RewardPanel rewards[] = {
      {gui.speedBoosterPanel, "Workers walk twice as fast for 30 s", RewardType::SpeedBooster},
      {gui.goldenWaterPanel, "Every stick pays x4 for 30 s", RewardType::GoldenSticks},
      {gui.superCloudPanel, "A super worker throws sticks", RewardType::SuperBooster},
  };
  for (const RewardPanel& r : rewards) {
    if (!r.panel) continue;
    SceneObject& window = Window(*r.panel);
    b.Label(window, r.panel->name + "Text", r.text, 52.0f, kCentre, {0, 120}, {820, 200});
    WatchButton(b, window, r.panel->name + "WatchButton", r.type, {0, -200});
  }

  InGameBooster& offers = scene.CreateObject("InGameBooster").AddComponent<InGameBooster>();
  offers.adReadySignal = gui.upgradeRvButtons[0];
  ButtonScript** slots[] = {&offers.superBooster, &offers.goldenBooster, &offers.speedBooster};
  SceneObject* buttons[] = {gui.superCloud, gui.goldenWater, gui.speedBoost};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!buttons[i]) continue;
    SceneObject& button = *buttons[i];
    SceneObject& fill = b.Node(&button, button.name + "Fill", kBottom, kBottom, {0, 0}, {220, 16});
    Image& fillImage = ScreenBuilder::Box(fill, kMarkerColour, false);
    fillImage.filled = true;
    fillImage.fillMethod = FillMethod::Horizontal;
    auto& script = button.AddComponent<ButtonScript>();
    script.fillAmountImage = &fillImage;
    *slots[i] = &script;
  }

  // Double earnings: the offer on the right edge, and while the bonus runs its countdown.
  SceneObject& bonusObject = scene.CreateObject("PermanentEarningBonus");
  PermanentEarningBonus& bonus = bonusObject.AddComponent<PermanentEarningBonus>();
  Button& offer = b.MakeButton(safe, "permanentEarningButton", "x2 CASH", kOfferColour, kTopRight, kTopRight,
                               {-10, -500}, {220, 170}, nullptr);
  offer.interactable = false;
  auto& bonusOffer = offer.Object().AddComponent<RewardButton>();
  bonusOffer.myButton = &offer;
  bonusOffer.myRewardType = RewardType::PermanentReward;
  bonus.permanentBoosterTimer =
      &b.Label(offer.Object(), "permanentBoosterTimer", "for 5 min", 36.0f, kBottom, {0, 25}, {210, 50}, kLightInk);
  offer.Object().SwitchOff();
  bonus.permanentEarningButton = &offer;
  SceneObject& running = b.Node(&safe, "permanentEarningTimerImage", kTopRight, kTopRight, {-10, -690}, {220, 150});
  ScreenBuilder::Box(running, kBarColour, false);
  b.Label(running, "permanentEarningFactorText", "x2 CASH", 44.0f, kTop, {0, -40}, {210, 60}, kGolden);
  SceneObject& timerObject = scene.CreateObject("EarningBoosterTimer", &bonusObject);
  EarningBoosterTimer& timer = timerObject.AddComponent<EarningBoosterTimer>();
  timer.timerText = &b.Label(running, "permanentEarningTimerText", "", 48.0f, kBottom, {0, 40}, {210, 60}, kLightInk);
  timerObject.SwitchOff();
  running.SwitchOff();
  bonus.timer = &timer;
  bonus.permanentEarningTimerImage = &running;
}

void BuildOffline(Scene& scene, ScreenBuilder& b, GamePlayGui& gui, SceneObject& panels) {
  // Switched on by the figure once the level is there.
  SceneObject& managerObject = scene.CreateObject("OfflineBonusManager");
  OfflineBonusManager& offline = managerObject.AddComponent<OfflineBonusManager>();
  managerObject.SwitchOff();
  gui.offlineBonusManager = &managerObject;
  OfflineBonusManager* o = &offline;

  // Every way out pays: the close button takes the plain reward.
  SceneObject& panel = b.Panel(panels, "offlinePanel", "WELCOME BACK", [o] { o->OnOfflineBackButtonClick(); });
  SceneObject& window = Window(panel);
  b.Label(window, "offlineAwayText", "Your crew kept working", 52.0f, kCentre, {0, 330}, {820, 90});
  ScreenBuilder::Box(b.Node(&window, "offlineCoinIcon", kCentre, kCentre, {-250, 170}, {110, 110}), kCoinColour, false);
  offline.offlineRewardText = &b.Label(window, "offlineRewardText", "$0", 110.0f, kCentre, {60, 170}, {560, 160});
  Button& triple = b.MakeButton(window, "offlineX3Button", "", kOfferColour, kCentre, kCentre, {0, -90}, {620, 190},
                                [o] { o->GetX3RewardWithGems(); });
  offline.offlineX3RewardText =
      &b.Label(triple.Object(), "offlineX3RewardText", "$0", 60.0f, kTop, {0, -55}, {600, 80}, kLightInk);
  ScreenBuilder::Box(b.Node(&triple.Object(), "offlineX3GemIcon", kBottom, kCentre, {-70, 45}, {50, 50}), kGemColour, false);
  b.Label(triple.Object(), "offlineX3Price", "x3 for " + std::to_string(offline.gemsRequiredToGetReward), 44.0f, kBottom,
          {50, 45}, {300, 60}, kLightInk);
  RewardButton& x5 = WatchButton(b, window, "offlineX5Button", RewardType::OfflineX5Bonus, {0, -275}, {620, 150}, "");
  offline.offlineX5RewardText =
      &b.Label(x5.Object(), "offlineX5RewardText", "$0", 52.0f, kTop, {0, -40}, {600, 70}, kLightInk);
  b.Label(x5.Object(), "offlineX5Caption", "x5 WATCH", 40.0f, kBottom, {0, 35}, {600, 60}, kLightInk);
  b.MakeButton(window, "offlineCollectButton", "COLLECT", kButtonColour, kBottom, kBottom, {0, 80}, {480, 150},
               [o] { o->OnOfflineBackButtonClick(); });
  offline.offlinePanel = &panel;
}

}  // namespace

void BuildBonusUi(Scene& scene, GamePlayGui& gui, SceneObject& safeArea, SceneObject& panels, LayoutScreenBuilder& layout) {
  ScreenBuilder b(scene);
  BuildBoosters(scene, b, layout, gui, safeArea, panels);
  BuildOffers(scene, b, gui, safeArea);
  BuildOffline(scene, b, gui, panels);
}

}  // namespace kindling
