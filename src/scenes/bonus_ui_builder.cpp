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
#include "scenes/screen_builder.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

using namespace screen;

constexpr Color kGolden{1.0f, 0.84f, 0.12f, 1.0f};
constexpr Color kUnaffordable{0.28f, 0.31f, 0.36f, 1.0f};  // slate: white prices still read
constexpr Color kBoosterColour{0.20f, 0.45f, 0.80f, 1.0f};

// The shop's lists: gems, minutes and speed factor of each booster; gems and minutes of each
// time warp.
const std::vector<int> kBoosterGems{20, 50, 150, 500, 500, 1000};
const std::vector<int> kBoosterMinutes{2, 5, 15, 60, 30, 30};
const std::vector<int> kBoosterFactors{2, 2, 3, 3, 4, 5};
const std::vector<int> kTimeWarpGems{30, 50, 90};
const std::vector<int> kTimeWarpMinutes{30, 60, 120};

SceneObject& Window(SceneObject& panel) { return *panel.FindChild(panel.name + "Window"); }

// A gem price under a shop button, its look following what the player can afford.
void PriceTag(ScreenBuilder& b, Button& button, Color colour, int price, Vec2 size) {
  SceneObject& o = button.Object();
  auto& look = o.AddComponent<GemPriceLook>();
  look.face = o.GetComponent<Image>();
  look.price = price;
  look.affordable = colour;
  look.unaffordable = kUnaffordable;
  ScreenBuilder::Box(b.Node(&o, o.name + "GemIcon", kBottom, kCentre, {-60, 40}, {44, 44}), kGemColour, false);
  b.Label(o, o.name + "Price", std::to_string(price), 44.0f, kBottom, {30, 40}, {size.x - 100, 60}, kLightInk);
}

void BuildBoosters(Scene& scene, ScreenBuilder& b, GamePlayGui& gui, SceneObject& safe, SceneObject& panels) {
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

  // The shop: boosters in two rows of three, time warps in a row under them.
  SceneObject& shop = Window(*gui.shopPanel);
  b.Label(shop, "shopBoostersTitle", "SPEED BOOSTERS", 52.0f, kCentre, {0, 410}, {800, 80});
  for (std::size_t i = 0; i < kBoosterFactors.size(); ++i) {
    const int index = static_cast<int>(i);
    const Vec2 size{280, 230};
    const Vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 250.0f : 0.0f};
    const std::string name = "boosterButton" + std::to_string(i);
    Button& button = b.MakeButton(shop, name, "", kBoosterColour, kCentre, kCentre, at, size, nullptr);
    auto& calls = button.Object().AddComponent<ButtonCalls>();
    button.AddListener([&calls, index] { calls.ButtonClick(index); });
    b.Label(button.Object(), name + "Factor", "x" + std::to_string(kBoosterFactors[i]), 72.0f, kTop, {0, -55}, {260, 90},
            kLightInk);
    b.Label(button.Object(), name + "Time", std::to_string(kBoosterMinutes[i]) + " MIN", 40.0f, kCentre, {0, -5},
            {260, 60}, kLightInk);
    PriceTag(b, button, kBoosterColour, kBoosterGems[i], size);
  }
  b.Label(shop, "shopTimeWarpsTitle", "TIME WARPS", 52.0f, kCentre, {0, -170}, {800, 80});
  Text** warpLabels[] = {&bm.timeWarp30, &bm.timeWarp60, &bm.timeWarp120};
  for (std::size_t i = 0; i < kTimeWarpMinutes.size(); ++i) {
    const int index = static_cast<int>(i);
    const Vec2 size{280, 230};
    const std::string name = "timeWarpButton" + std::to_string(i);
    Button& button = b.MakeButton(shop, name, "", kOfferColour, kCentre, kCentre,
                                  {-300.0f + 300.0f * static_cast<float>(i), -340.0f}, size,
                                  [index] {
                                    if (BoosterManager::instance) BoosterManager::instance->On_Time_Warp_ButtonClick(index);
                                  });
    b.Label(button.Object(), name + "Time", std::to_string(kTimeWarpMinutes[i]) + " MIN", 48.0f, kTop, {0, -45},
            {260, 70}, kLightInk);
    *warpLabels[i] = &b.Label(button.Object(), name + "Amount", "$0", 44.0f, kCentre, {0, 0}, {260, 60}, kLightInk);
    PriceTag(b, button, kOfferColour, kTimeWarpGems[i], size);
  }

  // Shown over the shop after a purchase; not on the stack.
  SceneObject& bought = b.Stretched(&panels, "boosterPanel");
  ScreenBuilder::Box(bought, kDimColour);
  SceneObject& boughtWindow = b.Node(&bought, "boosterPanelWindow", kCentre, kCentre, {0, 0}, {760, 640});
  ScreenBuilder::Box(boughtWindow, kWindowColour);
  bm.iconImage = &ScreenBuilder::Box(b.Node(&boughtWindow, "iconImage", kCentre, kCentre, {0, 110}, {180, 180}),
                                     kBoosterColour, false);
  bm.boosterPanelText = &b.Label(boughtWindow, "boosterPanelText", "", 52.0f, kCentre, {0, -60}, {700, 90});
  b.MakeButton(boughtWindow, "boosterPanelOkButton", "OK", kOfferColour, kBottom, kBottom, {0, 50}, {360, 130},
               [] {
                 if (BoosterManager::instance) BoosterManager::instance->HideBoosterPanel();
               });
  bought.SwitchOff();
  bm.boosterPanel = &bought;

  SceneObject& warp = b.Stretched(&panels, "timeRewardPanel");
  ScreenBuilder::Box(warp, kDimColour);
  SceneObject& warpWindow = b.Node(&warp, "timeRewardPanelWindow", kCentre, kCentre, {0, 0}, {760, 640});
  ScreenBuilder::Box(warpWindow, kWindowColour);
  b.Label(warpWindow, "timeRewardTitle", "TIME WARP", 64.0f, kTop, {0, -80}, {700, 100});
  bm.timeTextAmount = &b.Label(warpWindow, "timeTextAmount", "$0", 96.0f, kCentre, {0, 20}, {700, 140});
  b.MakeButton(warpWindow, "timeRewardCollectButton", "COLLECT", kOfferColour, kBottom, kBottom, {0, 50}, {420, 130},
               [] {
                 if (BoosterManager::instance) BoosterManager::instance->OnTimeWarpCollectButtonClick();
               });
  warp.SwitchOff();
  bm.timeRewardPanel = &warp;
}

// An offer paid for a watched advertisement: pressable only once one is ready.
RewardButton& WatchButton(ScreenBuilder& b, SceneObject& parent, const std::string& name, Vec2 at) {
  Button& button = b.MakeButton(parent, name, "WATCH", kOfferColour, kCentre, kCentre, at, {460, 150}, nullptr);
  button.interactable = false;
  auto& offer = button.Object().AddComponent<RewardButton>();
  offer.myButton = &button;
  return offer;
}

void BuildOffers(Scene& scene, ScreenBuilder& b, GamePlayGui& gui, SceneObject& safe) {
  struct RewardPanel {
    SceneObject* panel;
    const char* text;
  };
  const RewardPanel rewards[] = {
      {gui.speedBoosterPanel, "Workers walk twice as fast for 30 s"},
      {gui.goldenWaterPanel, "Every stick pays x4 for 30 s"},
      {gui.superCloudPanel, "A super worker throws sticks"},
  };
  for (const RewardPanel& r : rewards) {
    if (!r.panel) continue;
    SceneObject& window = Window(*r.panel);
    b.Label(window, r.panel->name + "Text", r.text, 52.0f, kCentre, {0, 120}, {820, 200});
    WatchButton(b, window, r.panel->name + "WatchButton", {0, -200});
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
  offer.Object().AddComponent<RewardButton>().myButton = &offer;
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
  b.MakeButton(window, "offlineCollectButton", "COLLECT", kButtonColour, kBottom, kBottom, {0, 80}, {480, 150},
               [o] { o->OnOfflineBackButtonClick(); });
  offline.offlinePanel = &panel;
}

}  // namespace

void BuildBonusUi(Scene& scene, GamePlayGui& gui, SceneObject& safeArea, SceneObject& panels) {
  ScreenBuilder b(scene);
  BuildBoosters(scene, b, gui, safeArea, panels);
  BuildOffers(scene, b, gui, safeArea);
  BuildOffline(scene, b, gui, panels);
}

}  // namespace kindling
