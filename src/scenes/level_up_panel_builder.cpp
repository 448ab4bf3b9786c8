#include "scenes/level_up_panel_builder.hpp"

#include <string>

#include "bonus/gem_price_look.hpp"
#include "bonus/level_up_panel.hpp"
#include "platform/widgets/state_colors.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "scenes/reward_offer_button.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

void BuildLevelUpPanel(LayoutScreenBuilder& b, GamePlayGui& gui, HudScript& hud) {
  SceneObject& panelObject = *gui.levelUpPanel;
  SceneObject& window = *panelObject.FindChild(panelObject.name + "Window");
  LevelUpPanel& panel = panelObject.AddComponent<LevelUpPanel>();
  panel._hudScript = &hud;

  b.Label(window, "levelUpCaption", "BONUS");
  b.Decoration(&window, "levelUpCoinIcon");
  panel.levelUpRewardText = &b.Label(window, "levelUpRewardText", "0");

  // The tripled bonus for gems, in its own colour while they can be paid and grey while not.
  LevelUpPanel* p = &panel;
  Button& x3 = b.MakeButton(window, "levelUpX3Button", "", {}, [p] { p->BtnX3Reward(); });
  SceneObject& x3Object = x3.Object();
  b.Label(x3Object, "levelUpX3Caption", "x3");
  panel.levelUpRewardX3Text = &b.Label(x3Object, "levelUpRewardX3Text", "0");
  b.Decoration(&x3Object, "levelUpX3GemIcon");
  b.Label(x3Object, "levelUpX3Price", std::to_string(LevelUpPanel::kX3GemsPrice));
  auto& price = x3Object.AddComponent<GemPriceLook>();
  price.face = x3Object.GetComponent<Image>();
  price.price = LevelUpPanel::kX3GemsPrice;
  if (price.face) price.affordable = price.face->color;
  if (const auto* states = x3Object.GetComponent<StateColors>()) price.unaffordable = states->disabled;

  // The multiplied bonus for a watched advertisement: "Get x10 with " and the advertisement's
  // mark after it.
  RewardButton& x10 = RewardOfferButton(b, window, "levelUpX10Button", "", RewardType::LevelUpx5Earnings, {}, AdMark::Own);
  panel.levelUpRewardX5Text = &b.Label(x10.Object(), "levelUpRewardX5Text", "0");
  panel.xvalueText = &b.Label(x10.Object(), "xvalueText", "");
  panel.xvalueText->alignment = TextAlignment::Right;
  b.Decoration(&x10.Object(), "levelUpX10AdMark");

  // The plain bonus; the panel shows it only after its delay, so the tripled one is seen first.
  Button& claim = b.MakeButton(window, "btnCloseLevelUp", "CLAIM", {}, [p] { p->BackButtonClick(); });
  claim.Object().SwitchOff();
  panel.btnCloseLevelUp = &claim.Object();
}

}  // namespace kindling
