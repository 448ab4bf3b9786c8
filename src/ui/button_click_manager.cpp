/*
 * Plays the sound manager's button close sound when a manager exists.
 */
#include "ui/button_click_manager.hpp"

#include "core/sound_manager.hpp"

namespace kindling {

void ButtonClickManager::MyOptions() {
  if (SoundManager::instance) SoundManager::instance->PlayButtonCloseSound();
}

}  // namespace kindling
