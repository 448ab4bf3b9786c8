/*
 * Plays a single timed show and hide of another object, skipping either step when none is
 * assigned.
 */
#include "effects/active_particle_after_some_time.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void ActiveParticleAfterSomeTime::OnFirstFrame() { StartSequence(Show()); }

Sequence ActiveParticleAfterSomeTime::Show() {
  co_await WaitFor(delay);
  if (particleObject) particleObject->SwitchOn();
  co_await WaitFor(kShownSeconds);
  if (particleObject) particleObject->SwitchOff();
}

}  // namespace kindling
