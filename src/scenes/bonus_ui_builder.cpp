/*
 * Builds the bonus managers and the widgets they drive, then wires them together by storing widget
 * pointers in the managers' fields and manager calls in the buttons' callbacks. BuildBonusUi runs
 * three builders in a row, for boosters with time warps, for rewarded offers and for the offline
 * reward. They share the scene, the layout builder and the GamePlayGui, whose shop panel and offer
 * buttons must exist beforehand. Things that wait for an event, such as timers, confirmation
 * panels and the double-earnings offer, are switched off here once they are filled.
 */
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
#include "scenes/reward_offer_button.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

// The golden sticks' material.
constexpr Color kGolden{1.0f, 0.84f, 0.12f, 1.0f};
// Also the fallback in PriceTag: the disabled colour of a button without StateColors, and the
// affordable colour of one without an Image.
constexpr Color kUnaffordable{0.28f, 0.31f, 0.36f, 1.0f};  // slate: white prices still read

// The shop's lists: gems, minutes and speed factor of each booster; gems and minutes of each
// time warp.
const std::vector<int> kBoosterGems{20, 50, 150, 500, 500, 1000};
// Read in parallel with the gems and factors by one index: entry 3 is 60 minutes at x3 for 500
// gems. The loops run over kBoosterFactors, so the other two lists must be at least as long.
const std::vector<int> kBoosterMinutes{2, 5, 15, 60, 30, 30};
const std::vector<int> kBoosterFactors{2, 2, 3, 3, 4, 5};
const std::vector<int> kTimeWarpGems{30, 50, 90};
const std::vector<int> kTimeWarpMinutes{30, 60, 120};

// Relies on the naming rule that a panel's window is its child called panel name plus "Window", as
// "offlinePanel" has "offlinePanelWindow". The result is dereferenced at once, so that child must
// exist.
SceneObject& Window(SceneObject& panel) { return *panel.FindChild(panel.name + "Window"); }

// A gem price under a shop button, its look following what the player can afford: the face
// in its style's colour while affordable, its disabled colour while not.
void PriceTag(LayoutScreenBuilder& layout, Button& button, int price) {
  SceneObject& o = button.Object();
  auto& look = o.AddComponent<GemPriceLook>();
  look.face = o.GetComponent<Image>();
  // The affordable colour is copied from the face as it is now, so the button must already carry
  // its style when the price tag is added.
  look.affordable = look.face ? look.face->color : kUnaffordable;
  const auto* states = o.GetComponent<StateColors>();
  look.unaffordable = states ? states->disabled : kUnaffordable;
  look.price = price;
  // Names grow from the button's, so "boosterButton0" gets "boosterButton0GemIcon" and
  // "boosterButton0Price", while the last argument stays the same for each shop button.
  layout.Decoration(&o, o.name + "GemIcon", "shopGemIcon");
  layout.Label(o, o.name + "Price", std::to_string(price), "shopPrice");
}

// Fills one BoosterManager in step with its widgets: first the lists and the timer pool, then the
// timer panel, the shop's buttons and the two panels that follow a purchase.
void BuildBoosters(Scene& scene, LayoutScreenBuilder& layout, GamePlayGui& gui, SceneObject& column, SceneObject& panels) {
  SceneObject& managerObject = scene.CreateObject("BoosterManager");
  BoosterManager& bm = managerObject.AddComponent<BoosterManager>();
  bm.boosterGemsRequired = kBoosterGems;
  bm.boosterTime = kBoosterMinutes;
  bm.boosterFactor = kBoosterFactors;
  bm.timeWarpGemsRequired = kTimeWarpGems;
  bm.jumpTime = kTimeWarpMinutes;
  bm.goldenMaterial = std::make_shared<Material>(kGolden);
  // One icon name and one idle timer per booster. The factors 2, 2, 3, 3, 4, 5 give "booster_x2"
  // and "booster_x3" twice; the repeats keep boosterIcon on the same index as the gem, minute and
  // factor lists.
  for (std::size_t i = 0; i < kBoosterFactors.size(); ++i) {
    bm.boosterIcon.push_back("booster_x" + std::to_string(kBoosterFactors[i]));
    SceneObject& timer = scene.CreateObject(BoosterManager::kTimerName, &managerObject);
    bm.timerPool.push_back(&timer.AddComponent<SpeedBoosterTimer>());
    timer.SwitchOff();
  }

  // The running boosters' time and total factor: it slides between the layout's place and its
  // hidden place, and waits hidden until a booster runs.
  SceneObject& timerPanel = layout.Decoration(&column, "timerPanel");
  const NodeLayout& timerPlace = layout.Layout().Node("timerPanel");
  bm.timerPanel = &timerPanel;
  bm.timerPanelShownY = timerPlace.position.y;
  // Without a hidden place in the layout both heights are equal, so the panel simply stays where
  // it is shown.
  bm.timerPanelHiddenY = timerPlace.hiddenPosition ? timerPlace.hiddenPosition->y : timerPlace.position.y;
  // Only y is replaced; x and z remain as the layout placed them.
  timerPanel.transform.SetLocalPosition(timerPanel.transform.LocalPosition().WithY(bm.timerPanelHiddenY));
  bm.multiplierBoosterText = &layout.Label(timerPanel, "multiplierBoosterText", "x1");
  bm.timerText = &layout.Label(timerPanel, "timerText", "");

  // The shop: boosters and time warps, each where the layout puts it.
  SceneObject& shop = Window(*gui.shopPanel);
  layout.Label(shop, "shopBoostersTitle", "SPEED BOOSTERS");
  for (std::size_t i = 0; i < kBoosterFactors.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string name = "boosterButton" + std::to_string(i);
    Button& button = layout.MakeButton(shop, name, "", {}, nullptr);
    // ButtonCalls sits on the button's own object, which exists only after MakeButton. That is why
    // the button is made with no callback and the listener is added afterwards.
    auto& calls = button.Object().AddComponent<ButtonCalls>();
    button.AddListener([&calls, index] { calls.ButtonClick(index); });
    layout.Label(button.Object(), name + "Factor", "x" + std::to_string(kBoosterFactors[i]), "boosterFactor");
    layout.Label(button.Object(), name + "Time", std::to_string(kBoosterMinutes[i]) + " MIN", "boosterTime");
    PriceTag(layout, button, kBoosterGems[i]);
  }
  layout.Label(shop, "shopTimeWarpsTitle", "TIME WARPS");
  // Addresses of the manager's three label fields, so the loop can fill them by index: i = 1 is
  // the 60 minute warp and sets timeWarp60. A fourth warp would need a fourth entry here.
  Text** warpLabels[] = {&bm.timeWarp30, &bm.timeWarp60, &bm.timeWarp120};
  for (std::size_t i = 0; i < kTimeWarpMinutes.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string name = "timeWarpButton" + std::to_string(i);
    // The manager is looked up at the click, so a click while no instance is set does nothing. The
    // index is captured by value because the loop variable is gone by then.
    Button& button = layout.MakeButton(shop, name, "", {}, [index] {
      if (BoosterManager::instance) BoosterManager::instance->On_Time_Warp_ButtonClick(index);
    });
    layout.Label(button.Object(), name + "Time", std::to_string(kTimeWarpMinutes[i]) + " MIN", "timeWarpTime");
    layout.Decoration(&button.Object(), name + "CoinIcon", "timeWarpCoinIcon");
    *warpLabels[i] = &layout.Label(button.Object(), name + "Amount", "0", "timeWarpAmount");
    PriceTag(layout, button, kTimeWarpGems[i]);
  }
  RewardOfferButton(layout, shop, "freeGemsButton", "WATCH: 30 FREE GEMS", RewardType::Free30Gems);

  // Shown over the shop after a purchase; not on the stack.
  SceneObject& bought = layout.Node(&panels, "boosterPanel", "panelBackdrop");
  // The backdrop object is what gets switched on and off; the texts and the button hang under this
  // window and follow it.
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
  layout.Decoration(&warpWindow, "timeTextCoinIcon");
  bm.timeTextAmount = &layout.Label(warpWindow, "timeTextAmount", "0");
  // The only button built on this panel, so leaving it through the panel's own controls goes
  // through the collect call.
  layout.MakeButton(warpWindow, "timeRewardCollectButton", "COLLECT", {}, [] {
    if (BoosterManager::instance) BoosterManager::instance->OnTimeWarpCollectButtonClick();
  });
  warp.SwitchOff();
  bm.timeRewardPanel = &warp;
}

// Adds the WATCH buttons to panels that already exist, then the timed offers' scripts, then the
// double-earnings bonus with its separate countdown.
void BuildOffers(Scene& scene, LayoutScreenBuilder& layout, GamePlayGui& gui, SceneObject& column) {
  struct RewardPanel {
    SceneObject* panel;
    const char* text;
    RewardType type;
  };
  // Pairs each existing panel with its text and the reward its WATCH button asks for. A panel the
  // screen lacks is skipped, the others are still filled.
  const RewardPanel rewards[] = {
      {gui.speedBoosterPanel, "Workers walk twice as fast for 30 s", RewardType::SpeedBooster},
      {gui.goldenWaterPanel, "Every stick pays x4 for 30 s", RewardType::GoldenSticks},
      {gui.superCloudPanel, "A super worker throws sticks", RewardType::SuperBooster},
  };
  for (const RewardPanel& r : rewards) {
    if (!r.panel) continue;
    SceneObject& window = Window(*r.panel);
    layout.Label(window, r.panel->name + "Text", r.text, "rewardPanelText");
    RewardOfferButton(layout, window, r.panel->name + "WatchButton", "WATCH", r.type, "rewardPanelWatchButton");
  }

  InGameBooster& offers = scene.CreateObject("InGameBooster").AddComponent<InGameBooster>();
  // Reads the first entry without a test, so upgradeRvButtons must not be empty.
  offers.adReadySignal = gui.upgradeRvButtons[0];
  // Parallel to `buttons` below: superCloud fills superBooster, goldenWater goldenBooster,
  // speedBoost speedBooster. This order differs from the rewards table above, so reorder both
  // arrays together. A missing button leaves its slot as it was.
  ButtonScript** slots[] = {&offers.superBooster, &offers.goldenBooster, &offers.speedBooster};
  SceneObject* buttons[] = {gui.superCloud, gui.goldenWater, gui.speedBoost};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!buttons[i]) continue;
    SceneObject& button = *buttons[i];
    Image& fillImage = ImageOf(layout.Decoration(&button, button.name + "Fill", "bonusFill"));
    // Drawn as a horizontal filled image, which lets ButtonScript show progress through the fill
    // amount alone.
    fillImage.filled = true;
    fillImage.fillMethod = FillMethod::Horizontal;
    auto& script = button.AddComponent<ButtonScript>();
    script.fillAmountImage = &fillImage;
    *slots[i] = &script;
  }

  // Double earnings: the offer on the right edge, and while the bonus runs its countdown.
  SceneObject& bonusObject = scene.CreateObject("PermanentEarningBonus");
  PermanentEarningBonus& bonus = bonusObject.AddComponent<PermanentEarningBonus>();
  RewardButton& offer = RewardOfferButton(layout, column, "permanentEarningButton", "x2 CASH", RewardType::PermanentReward);
  // The label hangs on the offer button, so it appears and disappears with it.
  bonus.permanentBoosterTimer = &layout.Label(offer.Object(), "permanentBoosterTimer", "for 5 min");
  offer.Object().SwitchOff();
  bonus.permanentEarningButton = offer.myButton;
  SceneObject& running = layout.Decoration(&column, "permanentEarningTimerImage");
  layout.Label(running, "permanentEarningFactorText", "x2 CASH");
  // The countdown's script lives under the bonus object while its text lives under `running` in
  // the column. Neither contains the other, so each is switched off separately, and the bonus
  // keeps a pointer to both.
  SceneObject& timerObject = scene.CreateObject("EarningBoosterTimer", &bonusObject);
  EarningBoosterTimer& timer = timerObject.AddComponent<EarningBoosterTimer>();
  timer.timerText = &layout.Label(running, "permanentEarningTimerText", "");
  timerObject.SwitchOff();
  running.SwitchOff();
  bonus.timer = &timer;
  bonus.permanentEarningTimerImage = &running;
}

// The callbacks below outlive this function, so they capture a pointer to the component, which
// belongs to the scene object, and not a local.
void BuildOffline(Scene& scene, LayoutScreenBuilder& layout, GamePlayGui& gui, SceneObject& panels) {
  // Switched on by the figure once the level is there.
  SceneObject& managerObject = scene.CreateObject("OfflineBonusManager");
  OfflineBonusManager& offline = managerObject.AddComponent<OfflineBonusManager>();
  managerObject.SwitchOff();
  gui.offlineBonusManager = &managerObject;
  OfflineBonusManager* o = &offline;

  // Every way out pays: the close button takes the plain reward.
  SceneObject& panel = layout.Panel(panels, "offlinePanel", "WELCOME BACK", [o] { o->OnOfflineBackButtonClick(); });
  SceneObject& window = Window(panel);
  layout.Label(window, "offlineAwayText", "Your crew kept working");
  layout.Decoration(&window, "offlineCoinIcon");
  offline.offlineRewardText = &layout.Label(window, "offlineRewardText", "0");
  Button& triple = layout.MakeButton(window, "offlineX3Button", "", {}, [o] { o->GetX3RewardWithGems(); });
  layout.Decoration(&triple.Object(), "offlineX3CoinIcon");
  offline.offlineX3RewardText = &layout.Label(triple.Object(), "offlineX3RewardText", "0");
  layout.Decoration(&triple.Object(), "offlineX3GemIcon");
  // The price is written into the text once, from the field's value at this moment; a different
  // price has to be set before this line.
  layout.Label(triple.Object(), "offlineX3Price", "x3 for " + std::to_string(offline.gemsRequiredToGetReward));
  // AdMark::Own goes with the watch icon and caption that are added to this button by hand below.
  RewardButton& x5 = RewardOfferButton(layout, window, "offlineX5Button", "", RewardType::OfflineX5Bonus, {}, AdMark::Own);
  layout.Decoration(&x5.Object(), "offlineX5CoinIcon");
  offline.offlineX5RewardText = &layout.Label(x5.Object(), "offlineX5RewardText", "0");
  layout.Decoration(&x5.Object(), "offlineX5WatchIcon");
  layout.Label(x5.Object(), "offlineX5Caption", "x5 WATCH");
  layout.MakeButton(window, "offlineCollectButton", "COLLECT", {}, [o] { o->OnOfflineBackButtonClick(); });
  offline.offlinePanel = &panel;
}

}  // namespace

// Children draw in order, so this sequence also stacks the panels: the offline panel is created
// last and lies over the booster and time-warp panels.
void BuildBonusUi(Scene& scene, GamePlayGui& gui, SceneObject& column, SceneObject& panels, LayoutScreenBuilder& layout) {
  BuildBoosters(scene, layout, gui, column, panels);
  BuildOffers(scene, layout, gui, column);
  BuildOffline(scene, layout, gui, panels);
}

}  // namespace kindling
