#pragma once
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

class CoinsMove;

// A burst of flying coins: each coin a little faster than the one before, the burst gone after
// disableTime seconds.
class CoinMovement : public Component {
 public:
  std::vector<CoinsMove*> coins;
  float startSpeed = 500.0f;
  float addSpeed = 50.0f;
  float disableTime = 3.0f;

  void OnCreated() override;
  void OnSwitchedOn() override;
};

}  // namespace kindling
