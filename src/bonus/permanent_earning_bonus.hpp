#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class EarningBoosterTimer;
class RewardButton;
class SceneObject;
class Text;

// Double earnings for a watched advertisement: "for 5 min", and while that runs "add 15 min".
// The countdown runs on the wall clock and survives restarts. The offer shows only while an
// advertisement is ready for its button.
class PermanentEarningBonus : public Component {
 public:
  static inline PermanentEarningBonus* Instance = nullptr;

  static constexpr double kFirstSeconds = 300.0;
  static constexpr double kAddedSeconds = 900.0;
  static constexpr float kOfferEverySeconds = 5.0f;
  static constexpr float kOfferGrowSeconds = 5.0f;
  static constexpr float kOfferScale = 1.2f;
  static constexpr float kTextRefreshSeconds = 3.0f;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void RewardedToUser();
  void StopEarningBooster();
  void ShowEarningBooster();
  void UpdateLocalizedText();
  void DelayEnable() { _flagLate = true; }

  const char* DescribedName() const override { return "PermanentEarningBonus"; }
  void Describe(nlohmann::json& out) const override;

  EarningBoosterTimer* timer = nullptr;
  Text* permanentBoosterTimer = nullptr;
  Button* permanentEarningButton = nullptr;
  SceneObject* permanentEarningTimerImage = nullptr;

 private:
  RewardButton* _rewardButton = nullptr;
  bool _flagLate = false;
  bool _growing = false;
  float _lT = 0.0f;
};

}  // namespace kindling
