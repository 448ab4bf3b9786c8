// Rewards left on screen by a quit or a kill, shown again at the start.
#include "bonus/vip_panel.hpp"
#include "core/open_offers.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

void GamePlayGui::ResumeOpenOffers() {
  const OpenOffers* offers = OpenOffers::Instance;
  if (!offers) return;
  if (offers->Find(OfferKind::LevelUpBonus)) LevelUpButtonClick();
  if (offers->Find(OfferKind::VisitorGift) && VipPanel::instance) VipPanel::instance->OpenPanel();
}

}  // namespace kindling
