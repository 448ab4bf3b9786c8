/*
 * Ties reward buttons to the advertising manager: a press passes the button itself along with the
 * request for a video, and the scene's list is handed over on the first frame. EnableMe and
 * DisableMe keep the button's pressable state and rvLoaded in step.
 */
#include "ui/reward_button.hpp"

#include <nlohmann/json.hpp>

#include "core/advertising_manager.hpp"
#include "core/preferences.hpp"
#include "core/sound_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"

namespace kindling {

const char* RewardTypeName(RewardType type) {
  // Indexed by the enumerator's value, so the order must follow RewardType. The unset value -1
  // fails the range check and gives "unknown".
  static const char* kNames[kRewardTypeCount] = {
      "LevelUpx5Earnings", "Free30Gems", "DoubleCashSelling", "SuperBooster", "GoldenSticks", "SpeedBooster", "PermanentReward",
      "VipMatchStick", "OfflineX5Bonus", "Profit", "Speed", "Hiring", "Congrats"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < kRewardTypeCount ? kNames[index] : "unknown";
}

void RewardButton::OnCreated() {
  // The flag keeps a repeated call from adding a second listener, which would request two videos
  // for one press.
  if (myButton && !_listening) {
    _listening = true;
    myButton->AddListener([this] { WatchRewardedVideo(); });
  }
}

void RewardButton::EnableMe() {
  if (myButton) myButton->interactable = true;
  rvLoaded = true;
}

void RewardButton::DisableMe() {
  if (myButton) myButton->interactable = false;
  rvLoaded = false;
}

void RewardButton::WatchRewardedVideo() {
  if (SoundManager::instance) SoundManager::instance->PlayVibration(SoundManager::kVibrationMilliseconds);
  if (AdsManager* ads = AdsManager::instance) ads->ShowRewardedVideo(this);
}

void RewardButton::Describe(nlohmann::json& out) const {
  out["name"] = Object().name;
  out["myRewardType"] = RewardTypeName(myRewardType);
  out["rvLoaded"] = rvLoaded;
  out["interactable"] = myButton && myButton->interactable;
  out["rewardsPaid"] = _rewardsPaid;
  out["closedEarly"] = _closedEarly;
}

void RvListManager::OnFirstFrame() {
  // Added before the hand-over below, so the permanent offer is in the list the manager gets.
  if (Preferences::Instance().bonus_permanent_double == 1 && permanentBonus) myRewardedList.push_back(permanentBonus);
  if (AdsManager* ads = AdsManager::instance) ads->SetRewardButtons(myRewardedList);
}

void RvListManager::Describe(nlohmann::json& out) const {
  nlohmann::json names = nlohmann::json::array();
  for (const RewardButton* button : myRewardedList) names.push_back(button ? button->Object().name : std::string());
  out["myRewardedList"] = std::move(names);
}

}  // namespace kindling
