/*
 * Waits out a lifetime in a sequence, then switches off its own object.
 */
#include "effects/disable_after_time.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void DisableAfterTime::OnSwitchedOn() { StartSequence(Expire()); }

Sequence DisableAfterTime::Expire() {
  co_await WaitFor(lifeTime);
  Object().SwitchOff();
}

}  // namespace kindling
