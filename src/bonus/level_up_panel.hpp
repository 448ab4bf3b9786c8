#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/ledger.hpp"
#include "core/money.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class HudScript;
class SceneObject;
class Text;

// The panel the full level bar opens: a money bonus from the average upgrade price, taken plain
// or tripled for gems, each raising the player level and restarting the bar. The bonus is an open
// offer until taken: left by a quit or a kill, it is shown again, as it was, at the next start. It sits on the
// panel's own object, so the gameplay screen's stack switches it on and off.
class LevelUpPanel : public Component {
 public:
  static inline LevelUpPanel* instance = nullptr;

  static constexpr float kCloseButtonDelaySeconds = 2.0f;
  static constexpr int kX3GemsPrice = 10;
  static constexpr double kRatePromptDelaySeconds = 5.0;
  static constexpr const char* kInterstitialPlacement = "level_up";

  // ((hire + speed + profit price) / 3) / 70 x level_up_bonus_multiplier, in that order.
  static Money LevelUpBonus(Money employeeCountPrice, Money speedPrice, Money earningPrice, int bonusMultiplier);

  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnDestroyed() override;

  // The plain bonus (the close button).
  void BackButtonClick();
  // Three times the bonus for 10 gems; with fewer the not-enough-gems panel replaces this one.
  void BtnX3Reward();
  // The bonus x levelup_x_multiplier, once a rewarded advertisement was watched.
  void GiveX5Reward();

  // The rating prompt rule, judged on the player level before this level-up.
  void RateUsLevelUpCondition();
  void ShowRateUsPanel1();
  void ShowRateUsPanel2();

  const Money& Bonus() const { return _levelUpBonusMoney; }

  const char* DescribedName() const override { return "LevelUpPanel"; }
  void Describe(nlohmann::json& out) const override;

  Text* levelUpRewardText = nullptr;
  Text* levelUpRewardX3Text = nullptr;
  Text* levelUpRewardX5Text = nullptr;
  Text* xvalueText = nullptr;
  HudScript* _hudScript = nullptr;
  SceneObject* btnCloseLevelUp = nullptr;

 private:
  void ShowBonus();
  // Closes the panel, runs the rating rule and raises the level; false when the panel is not
  // showing a bonus (a second press in the same frame), so nothing is paid twice.
  bool TakeLevelUp();
  // The ledger's note for paying the bonus just taken.
  LedgerNote Note() const;
  static void PlayLevelUp(int impacts);
  void LogLevelAchieved() const;

  Money _levelUpBonusMoney;
  bool _offered = false;
  std::string _paidOfferId;
};

}  // namespace kindling
