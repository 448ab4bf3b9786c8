/*
 * Recolours the button face every frame by comparing the player's gems with the price.
 */
#include "bonus/gem_price_look.hpp"

#include "core/game_manager.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {

void GemPriceLook::OnFrame() {
  if (!face) return;
  const GameManager* gm = GameManager::Instance;
  // Exactly the price counts as enough; without a GameManager the face looks unaffordable.
  face->color = gm && gm->totalDiamonds >= price ? affordable : unaffordable;
}

}  // namespace kindling
