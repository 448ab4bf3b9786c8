/*
 * Once at start, asks the tutorial to show its hire panel if countIndex is at most 1; a missing
 * manager, screen or tutorial skips it.
 */
#include "production/hiring_hint_button.hpp"

#include "core/game_manager.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {

void HiringHintButton::OnFirstFrame() {
  const GameManager* gm = GameManager::Instance;
  if (!gm || gm->countIndex > kLastHintedStep) return;
  if (GamePlayGui* screen = GamePlayGui::instance; screen && screen->tutorialManager) {
    screen->tutorialManager->ActiveHireMoreWorkerPanel();
  }
}

}  // namespace kindling
