/*
 * Opens the gift panel when the visitor is tapped, and settles the gift by payment or refusal.
 * ShowValues fixes the amount and raises _offered; Pay lowers it again, ends the recorded offer
 * and adds the money. SendAway then turns the visitor back, closes the panel and saves, so it has
 * to follow the payment or refusal for the save to include it.
 */
#include "bonus/vip_panel.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "bonus/vip_character_movement.hpp"
#include "core/game_manager.hpp"
#include "core/money_state.hpp"
#include "core/open_offers.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

Money VipPanel::Reward(const Money& upgradesAverage, float averageFactor) {
  // Half the average times the factor: an average of 1000 and a factor of 3 give 1500.
  return Money::Multiply(upgradesAverage, static_cast<double>(averageFactor) * 0.5);
}

// The result is used as an index into vipCharacterMovement, so a setting other than 0 or 1 must
// not get through. The warning is logged once per run, as this is called repeatedly.
int VipPanel::Variant() {
  const int chosen = Preferences::Instance().vip_improved;
  if (chosen == 0 || chosen == 1) return chosen;
  static bool reported = false;
  if (!reported) Log::Warning("VipPanel: vip_improved " + std::to_string(chosen) + " names no visitor; using visitor 1");
  reported = true;
  return 1;
}

void VipPanel::OnCreated() {
  if (!instance) instance = this;
  // Unlike instance, which keeps the first panel, this goes to the panel created last.
  LevelVisitor::Current = this;
}

void VipPanel::OnDestroyed() {
  if (instance == this) instance = nullptr;
  if (LevelVisitor::Current == this) LevelVisitor::Current = nullptr;
}

void VipPanel::InitializeVip() {
  const int chosen = Variant();
  for (std::size_t i = 0; i < vipCharacterMovement.size(); ++i) {
    const bool on = static_cast<int>(i) == chosen;
    if (vipCharacterMovement[i]) vipCharacterMovement[i]->Object().SetOn(on);
    // Logos are read at the visitor's index, so vipLogo needs at least as many entries as
    // vipCharacterMovement.
    if (vipLogo[i]) vipLogo[i]->SetOn(on);
  }
}

void VipPanel::CheckVip() {
  if (VipCharacterMovement* visitor = Visitor()) visitor->CheckVip();
}

void VipPanel::OnFrame() {
  const GameManager* gm = GameManager::Instance;
  if (gm && gm->IsLevelIsCompleted()) return;
  App& app = App::Current();
  // Reacts only in the frame the first touch begins, so a finger held down doesn't open the panel
  // again and again.
  if (app.input.TouchCount() == 0 || !app.input.PressBegan(0)) return;
  const Camera* camera = Camera::Main(app.scenes);
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(app.input.GetTouch(0).position, app.screenSize);
  const std::optional<RaycastHit> hit = app.physics.Raycast(ray, Physics::kNoLimit, Physics::kAllLayers, false);
  if (!hit || !hit->object) return;
  // A tap meant for another open panel must not reach the visitor behind it.
  if (GamePlayGui::instance && GamePlayGui::instance->IsOtherPanelOpen()) return;
  // A visitor already sent away has given its gift: one reward a visit.
  if (hit->object->tag == kVipTag && VisitorHere()) OpenPanel();
}

VipCharacterMovement* VipPanel::Visitor() const { return vipCharacterMovement[static_cast<std::size_t>(Variant())]; }

bool VipPanel::VisitorHere() const {
  const VipCharacterMovement* visitor = Visitor();
  if (!visitor || visitor->moveToExit) return false;
  // Between visits the state is None, so the hidden visitor doesn't count as being here.
  return visitor->vipCharacterState == VipCharacterState::Coming || visitor->vipCharacterState == VipCharacterState::Idle;
}

void VipPanel::OpenPanel() {
  if (GamePlayGui* screen = GamePlayGui::instance) screen->PushObject(vipPanel);
  ShowValues();
}

void VipPanel::ShowValues() {
  OpenOffers* offers = OpenOffers::Instance;
  // A gift still owed from before a quit or a kill is shown as it was.
  if (const OpenOffer* owed = offers ? offers->Find(OfferKind::VisitorGift) : nullptr) {
    _rewardMoney = owed->money;
  } else {
    const GameManager* gm = GameManager::Instance;
    _rewardMoney = gm ? Reward(gm->GetUpgradesAverage(), Preferences::Instance().bonus_vip_average_upg_factor) : Money();
    // Recording the amount lets a later showing find the same gift instead of working out a new
    // one from a changed average.
    if (offers) offers->Open(OfferKind::VisitorGift, _rewardMoney);
  }
  _offered = true;
  if (giftText) giftText->text = kGiftText;
  if (rewardText) rewardText->text = _rewardMoney.ToString();
  // ClaimClick multiplies by the same share, so the label and the payment agree.
  if (plainRewardText) plainRewardText->text = "CLAIM " + Money::Multiply(_rewardMoney, kPlainRewardShare).ToString();
}

bool VipPanel::Pay(const Money& amount) {
  // A second press pays nothing, and its click handler returns before SendAway. Only ShowValues
  // makes the gift payable again.
  if (!_offered) return false;
  _offered = false;
  ++_paid;
  const std::optional<OpenOffer> paid =
      OpenOffers::Instance ? OpenOffers::Instance->End(OfferKind::VisitorGift, OfferOutcome::Paid) : std::nullopt;
  if (GameManager* gm = GameManager::Instance) {
    // The view points into paid, which lives until the function returns. Without a recorded offer
    // the id is empty and the money is still added.
    gm->UpdateMoney(amount, {"visitor gift", paid ? std::string_view(paid->id) : std::string_view()});
  }
  if (SoundManager::instance) SoundManager::instance->PlaySoundMoney();
  return true;
}

void VipPanel::CollectClick() {
  if (!Pay(_rewardMoney)) return;
  SendAway();
}

void VipPanel::ClaimClick() {
  if (!Pay(Money::Multiply(_rewardMoney, kPlainRewardShare))) return;
  SendAway();
}

void VipPanel::NoThanksClick() {
  // Lowered first, so a collect or claim press that follows the refusal pays nothing.
  _offered = false;
  if (OpenOffers::Instance) OpenOffers::Instance->End(OfferKind::VisitorGift, OfferOutcome::Refused);
  SendAway();
}

void VipPanel::SendAway() {
  // A gift shown again after a restart has no visitor waiting for it.
  if (VisitorHere()) Visitor()->GoingBackState();
  ClosePanel();
  // The gift's end, and its money, go to the store together.
  ProgressSave::SaveProgress();
}

void VipPanel::AdClosedEarly() {
  // Only the text changes: _offered stays up, and the gift can still be collected, claimed or
  // refused.
  if (_offered && giftText) giftText->text = kClosedEarlyText;
}

void VipPanel::ClosePanel() {
  if (GamePlayGui* screen = GamePlayGui::instance) screen->ClosePanel(vipPanel);
}

void VipPanel::Describe(nlohmann::json& out) const {
  out["_rewardMoney"] = DescribeMoney(_rewardMoney);
  out["rewardText"] = rewardText ? rewardText->text : std::string();
  out["plainRewardText"] = plainRewardText ? plainRewardText->text : std::string();
  out["giftText"] = giftText ? giftText->text : std::string();
  out["offered"] = _offered;
  out["paid"] = _paid;
  out["open"] = vipPanel && vipPanel->IsOn();
  if (const VipCharacterMovement* visitor = Visitor()) {
    visitor->Describe(out["visitor"]);
    // Added after the visitor has described itself, into the same object.
    out["visitor"]["waving"] = visitor->vipCharacterState == VipCharacterState::Idle;
  }
}

}  // namespace kindling
