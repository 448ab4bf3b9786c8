#pragma once
#include <string_view>

namespace kindling {

// What the economy asks of the booster manager: whether golden sticks pay now, and the label
// that shows the speed multiplier. The booster manager implements this and registers itself in
// Current while it lives; without it no stick is golden.
class EconomyBoosters {
 public:
  static inline EconomyBoosters* Current = nullptr;

  virtual bool IsGoldenWaterBoosterActive() const = 0;
  // The multiplier label (multiplierBoosterText), e.g. "x2".
  virtual void ShowMultiplierText(std::string_view text) = 0;

 protected:
  ~EconomyBoosters() = default;
};

}  // namespace kindling
