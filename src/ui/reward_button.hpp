#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;

// The rewards a watched advertisement pays; stored values, so the numbers stay.
enum class RewardType : std::int32_t {
  LevelUpx5Earnings = 0,
  Free30Gems = 1,
  DoubleCashSelling = 2,
  SuperBooster = 3,
  GoldenSticks = 4,
  SpeedBooster = 5,
  PermanentReward = 6,
  VipMatchStick = 7,
  OfflineX5Bonus = 8,
  Profit = 9,
  Speed = 10,
  Hiring = 11,
  Congrats = 12,
};
inline constexpr int kRewardTypeCount = 13;

const char* RewardTypeName(RewardType type);

// A watch-an-advertisement offer: pressable only while the advertising manager has a rewarded
// advertisement ready; a press shows it, and the reward comes back through Rewarded(), which
// pays through the part that owns it (reward_button_dispatch.cpp).
class RewardButton : public Component {
 public:
  // Left outside the enumeration until the scene names it: an unnamed offer pays nothing.
  RewardType myRewardType = static_cast<RewardType>(-1);
  Button* myButton = nullptr;
  bool rvLoaded = false;

  void OnCreated() override;

  void EnableMe();
  void DisableMe();
  void WatchRewardedVideo();
  void Rewarded();
  // Its advertisement closed before the reward: the part that offered it may say so.
  void ClosedEarly();

  int RewardsPaid() const { return _rewardsPaid; }

  const char* DescribedName() const override { return "RewardButton"; }
  void Describe(nlohmann::json& out) const override;

 private:
  bool _listening = false;
  int _rewardsPaid = 0;
  int _closedEarly = 0;
};

// Hands the gameplay scene's reward buttons to the advertising manager when the scene starts.
class RvListManager : public Component {
 public:
  std::vector<RewardButton*> myRewardedList;
  RewardButton* permanentBonus = nullptr;

  void OnFirstFrame() override;

  const char* DescribedName() const override { return "RvListManager"; }
  void Describe(nlohmann::json& out) const override;
};

}  // namespace kindling
