/*
 * Fills the list in two passes: the upgrade buttons in their given order, then a sweep over the
 * scene's components that skips buttons already listed.
 */
#include "scenes/reward_list_builder.hpp"

#include <algorithm>

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

void BuildRewardList(Scene& scene, const GamePlayGui& gui) {
  RvListManager& list = scene.CreateObject("RvListManager").AddComponent<RvListManager>();
  for (RewardButton* upgrade : gui.upgradeRvButtons) {
    if (upgrade) list.myRewardedList.push_back(upgrade);
  }
  for (Component* component : scene.AllComponents()) {
    auto* button = dynamic_cast<RewardButton*>(component);
    if (!button || std::find(list.myRewardedList.begin(), list.myRewardedList.end(), button) != list.myRewardedList.end()) {
      continue;
    }
    // The permanent offer stays out of the list in this pass and has its own field; if the scene
    // held several, the last one found would stay.
    if (button->myRewardType == RewardType::PermanentReward) {
      list.permanentBonus = button;
    } else {
      list.myRewardedList.push_back(button);
    }
  }
}

}  // namespace kindling
