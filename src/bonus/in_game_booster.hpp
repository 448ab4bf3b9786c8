#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class ButtonScript;
class RewardButton;

// The timed bonus offers: now and then one of the golden-sticks, speed and super-worker offers
// shows for a while, never sooner than bonus_timed_frequency seconds after the run's first
// level started or after the last offer, and only while an advertisement is ready.
class InGameBooster : public Component {
 public:
  static inline InGameBooster* Instance = nullptr;

  // Per run of the game: they outlive the level's scene.
  static inline bool _sessionCheck = true;
  static inline bool _flagDelay = false;
  static inline bool _lastEnabled = false;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void InitTimedBonuses();
  void AssignBoostersToList();
  // The shown offer's time is up.
  void ResetDelay();

  const char* DescribedName() const override { return "InGameBooster"; }
  void Describe(nlohmann::json& out) const override;

  ButtonScript* superBooster = nullptr;
  ButtonScript* goldenBooster = nullptr;
  ButtonScript* speedBooster = nullptr;
  std::vector<ButtonScript*> inLoopBonuses;
  // Whether an advertisement is ready: the first reward button the advertising side knows.
  RewardButton* adReadySignal = nullptr;
  float lastShownTime = 30.0f;
};

}  // namespace kindling
