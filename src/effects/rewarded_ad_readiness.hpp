#pragma once

namespace kindling {

// What the rewarded-advertisement buttons' look asks of the advertising manager: whether a
// rewarded advertisement is loaded. Null while no manager runs.
class RewardedAdReadiness {
 public:
  static inline const RewardedAdReadiness* Current = nullptr;

  virtual bool IsRewardedAdLoaded() const = 0;

 protected:
  ~RewardedAdReadiness() = default;
};

}  // namespace kindling
