/*
 * Staggers the coins' speeds once at creation, and on each switch-on restarts every coin and the
 * timer that ends the burst.
 */
#include "ui/coin_movement.hpp"

#include "platform/scene/scene_object.hpp"
#include "ui/coins_move.hpp"

namespace kindling {

void CoinMovement::OnCreated() {
  for (std::size_t i = 0; i < coins.size(); ++i) {
    // With the default speeds the coins get 500, 550, 600 and so on; an empty slot still uses up
    // its step.
    if (coins[i]) coins[i]->ChangeSpeed(startSpeed + static_cast<float>(i) * addSpeed);
  }
}

void CoinMovement::OnSwitchedOn() {
  for (CoinsMove* coin : coins) {
    if (coin) coin->Object().SwitchOn();
  }
  // Drops a timer left from an earlier showing, which would otherwise cut this one short.
  CancelCall("DisableCoins");
  CallLater("DisableCoins", disableTime, [this] { Object().SwitchOff(); });
}

}  // namespace kindling
