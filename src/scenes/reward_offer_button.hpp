#pragma once
#include <string>
#include <utility>

#include "platform/widgets/button.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

// An offer paid for a watched advertisement, at its layout node: pressable only once one is
// ready; the advertising manager pays the reward.
inline RewardButton& RewardOfferButton(LayoutScreenBuilder& b, SceneObject& parent, const std::string& name,
                                       std::string caption, RewardType type, const std::string& kind = {}) {
  Button& button = b.MakeButton(parent, name, std::move(caption), kind, nullptr);
  button.interactable = false;
  auto& offer = button.Object().AddComponent<RewardButton>();
  offer.myButton = &button;
  offer.myRewardType = type;
  return offer;
}

}  // namespace kindling
