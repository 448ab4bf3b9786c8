#pragma once
#include <string>
#include <utility>

#include "platform/widgets/button.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

// Whether an offer's button carries the shared advertisement mark in its corner, or shows the
// mark its own way (an icon beside its amount).
enum class AdMark { Corner, Own };

// An offer paid for a watched advertisement, at its layout node: pressable only once one is
// ready; the advertising manager pays the reward. Every such button says it plays one.
inline RewardButton& RewardOfferButton(LayoutScreenBuilder& b, SceneObject& parent, const std::string& name,
                                       std::string caption, RewardType type, const std::string& kind = {},
                                       AdMark mark = AdMark::Corner) {
  Button& button = b.MakeButton(parent, name, std::move(caption), kind, nullptr);
  if (mark == AdMark::Corner) b.Decoration(&button.Object(), name + "AdMark", "adMark");
  button.interactable = false;
  auto& offer = button.Object().AddComponent<RewardButton>();
  offer.myButton = &button;
  offer.myRewardType = type;
  return offer;
}

}  // namespace kindling
