/*
 * Claims a static slot when it is free, and on switch-off ends its own sequences and all app
 * tweens.
 */
#include "core/level_manager.hpp"

#include "platform/app/app.hpp"

namespace kindling {

void LevelManager::OnCreated() {
  if (!Instance) Instance = this;
}

void LevelManager::OnSwitchedOff() {
  StopAllSequences();
  if (App* app = App::CurrentOrNull()) app->tweens.KillAll();
}

void LevelManager::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace kindling
