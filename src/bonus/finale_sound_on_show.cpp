/*
 * Requests the chosen finale sound each time the object is switched on.
 */
#include "bonus/finale_sound_on_show.hpp"

namespace kindling {

void FinaleSoundOnShow::OnSwitchedOn() {
  if (SoundManager::instance) SoundManager::instance->PlayFinale(sound);
}

}  // namespace kindling
