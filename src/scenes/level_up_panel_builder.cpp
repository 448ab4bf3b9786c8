#include "scenes/level_up_panel_builder.hpp"

#include <string>

#include "bonus/gem_price_look.hpp"
#include "bonus/level_up_panel.hpp"
#include "scenes/screen_builder.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

using namespace screen;

void BuildLevelUpPanel(Scene& scene, GamePlayGui& gui, HudScript& hud) {
  ScreenBuilder b(scene);
  SceneObject& panelObject = *gui.levelUpPanel;
  SceneObject& window = *panelObject.FindChild(panelObject.name + "Window");
  LevelUpPanel& panel = panelObject.AddComponent<LevelUpPanel>();
  panel._hudScript = &hud;

  b.Label(window, "levelUpCaption", "BONUS", 56.0f, kCentre, {0, 330}, {800, 90});
  ScreenBuilder::Box(b.Node(&window, "levelUpCoinIcon", kCentre, kCentre, {-230, 190}, {110, 110}), kLightInk, false).sprite =
      "coin";
  panel.levelUpRewardText = &b.Label(window, "levelUpRewardText", "0", 96.0f, kCentre, {60, 190}, {460, 140});

  LevelUpPanel* p = &panel;
  Button& x3 = b.MakeButton(window, "levelUpX3Button", "", kOfferColour, kCentre, kCentre, {0, -90}, {660, 260},
                            [p] { p->BtnX3Reward(); });
  SceneObject& x3Object = x3.Object();
  b.Label(x3Object, "levelUpX3Caption", "x3", 56.0f, kTop, {0, -45}, {600, 80}, kLightInk);
  panel.levelUpRewardX3Text = &b.Label(x3Object, "levelUpRewardX3Text", "0", 72.0f, kCentre, {0, 0}, {600, 100}, kLightInk);
  ScreenBuilder::Box(b.Node(&x3Object, "levelUpX3GemIcon", kBottom, kCentre, {-50, 45}, {50, 50}), kLightInk, false).sprite =
      "gem";
  b.Label(x3Object, "levelUpX3Price", std::to_string(LevelUpPanel::kX3GemsPrice), 48.0f, kBottom, {30, 45}, {120, 60},
          kLightInk);
  auto& price = x3Object.AddComponent<GemPriceLook>();
  price.face = x3Object.GetComponent<Image>();
  price.price = LevelUpPanel::kX3GemsPrice;
  price.affordable = kOfferColour;
  price.unaffordable = Color{0.28f, 0.31f, 0.36f, 1.0f};

  // The multiplied bonus for a watched advertisement.
  Button& x10 = b.MakeButton(window, "levelUpX10Button", "", kOfferColour, kCentre, kCentre, {0, -300}, {660, 140}, nullptr);
  x10.interactable = false;
  auto& x10Offer = x10.Object().AddComponent<RewardButton>();
  x10Offer.myButton = &x10;
  x10Offer.myRewardType = RewardType::LevelUpx5Earnings;
  panel.levelUpRewardX5Text = &b.Label(x10.Object(), "levelUpRewardX5Text", "0", 52.0f, kTop, {0, -38}, {620, 66}, kLightInk);
  // "Get x10 with " and the advertisement's mark after it.
  panel.xvalueText = &b.Label(x10.Object(), "xvalueText", "", 38.0f, kBottom, {-50, 30}, {440, 54}, kLightInk);
  panel.xvalueText->alignment = TextAlignment::Right;
  Text& adMark = b.Label(x10.Object(), "levelUpX10AdMark", "AD", 38.0f, kBottom, {230, 30}, {100, 54}, kLightInk);
  adMark.alignment = TextAlignment::Left;

  // The plain bonus; the panel shows it only after its delay, so the tripled one is seen first.
  Button& claim = b.MakeButton(window, "btnCloseLevelUp", "CLAIM", kButtonColour, kBottom, kBottom, {0, 70}, {480, 150},
                               [p] { p->BackButtonClick(); });
  claim.Object().SwitchOff();
  panel.btnCloseLevelUp = &claim.Object();
}

}  // namespace kindling
