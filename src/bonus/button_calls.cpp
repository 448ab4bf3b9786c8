/*
 * Plays the click sound on a press, then passes a booster button's index on to the booster
 * manager; a button of another kind ends with an error log.
 */
#include "bonus/button_calls.hpp"

#include "bonus/booster_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/log/log.hpp"

namespace kindling {

void ButtonCalls::ButtonClick(int index) {
  if (SoundManager::instance) SoundManager::instance->PlayButtonCloseSound();
  if (call != Call::Booster) {
    Log::Error("ButtonCalls: this call is out of range");
    return;
  }
  if (BoosterManager::instance) BoosterManager::instance->OnBoosterButtonClick(index);
}

}  // namespace kindling
