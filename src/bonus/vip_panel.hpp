#pragma once
#include <array>

#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"
#include "platform/scene/component.hpp"
#include "production/level_visitor.hpp"

namespace kindling {

class SceneObject;
class Text;
class VipCharacterMovement;

// The VIP visitor's side of the screen: a tap on the visitor (or its button) opens the VIP
// panel, which offers money from the average upgrade price. Watching an advertisement pays the
// full reward (CollectClick, the rewarded entry point); the plain claim pays a quarter of it;
// either way, or declining, sends the visitor away. The gift is an open offer until taken or
// declined: left by a quit or a kill, it is shown again at the next start. Lives on the object
// holding both visitor variants, so switching that off ends the visits and the taps.
class VipPanel : public Component, public LevelVisitor {
 public:
  static inline VipPanel* instance = nullptr;

  static constexpr const char* kVipTag = "Vip";
  // The claim without an advertisement pays this share of the advertised reward.
  static constexpr double kPlainRewardShare = 0.25;
  static constexpr const char* kGiftText = "A visitor brings you a gift!";
  static constexpr const char* kClosedEarlyText = "Ad closed early: no full gift. CLAIM still takes yours.";

  // GetUpgradesAverage() x (bonus_vip_average_upg_factor x 0.5).
  static Money Reward(const Money& upgradesAverage, float averageFactor);
  // The variant vip_improved picks: 0 or 1 (anything else is taken as 1, logged once).
  static int Variant();

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

  void InitializeVip() override;
  void CheckVip() override;
  void OpenPanel();
  // The full reward, once a rewarded advertisement of the visitor was watched.
  void CollectClick();
  // The plain reward, without an advertisement.
  void ClaimClick();
  void NoThanksClick();
  // The advertisement was closed before its end: the panel says so, and the plain claim stays.
  void AdClosedEarly();
  const Money& RewardMoney() const { return _rewardMoney; }

  const char* DescribedName() const override { return "VipPanel"; }
  void Describe(nlohmann::json& out) const override;

  Text* rewardText = nullptr;
  Text* plainRewardText = nullptr;
  Text* giftText = nullptr;
  SceneObject* vipPanel = nullptr;
  std::array<VipCharacterMovement*, 2> vipCharacterMovement{};
  std::array<SceneObject*, 2> vipLogo{};

 private:
  VipCharacterMovement* Visitor() const;
  // On its way in or waving, not yet sent away.
  bool VisitorHere() const;
  void ShowValues();
  // Pays once per opening; false when nothing is on offer.
  bool Pay(const Money& amount);
  // Sends the visitor off (if it still waits), closes the panel and saves.
  void SendAway();
  void ClosePanel();

  Money _rewardMoney;
  bool _offered = false;
  int _paid = 0;
};

}  // namespace kindling
