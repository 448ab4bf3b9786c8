/*
 * Draws the economy's state on the gameplay screen, along with the short effects that go with
 * earning. The first copy created claims the instance, and only a claimed copy listens to the
 * money event, from being switched on until it is switched off or destroyed. Amounts are read from
 * the GameManager at the moment of drawing: once in ScreenStart, which the first frame puts off,
 * and then again on each money event. Gems have no subscription here, so UpdateGems has to be
 * called when their number changes.
 */
#include "ui/gameplay_gui.hpp"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/panel_announcer.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void GamePlayGui::OnCreated() {
  // A later copy returns before _claimed is set, which keeps OnSwitchedOn from subscribing it
  // while it waits to be destroyed.
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  _claimed = true;
  EconomyScreen::Current = this;
  _panels = Object().GetComponent<ModalPanels>();
  if (!_panels) _panels = &Object().AddComponent<ModalPanels>();
  if (!Object().GetComponent<PanelAnnouncer>()) Object().AddComponent<PanelAnnouncer>();
}

void GamePlayGui::OnSwitchedOn() {
  if (_claimed) Subscribe();
}

void GamePlayGui::OnSwitchedOff() { Unsubscribe(); }

void GamePlayGui::OnDestroyed() {
  Unsubscribe();
  // Cleared only when they point here, so the end of a rejected copy leaves the live screen
  // registered.
  if (instance == this) instance = nullptr;
  if (EconomyScreen::Current == this) EconomyScreen::Current = nullptr;
}

void GamePlayGui::Subscribe() {
  // The flag makes both calls repeatable: being switched off and then destroyed unsubscribes once,
  // and being switched on twice adds one handler.
  if (_subscribed) return;
  EventManagerScript::OnMoneyUpdated.Subscribe(MoneyUpdate::Bind<&GamePlayGui::UpdateMoney>(this));
  _subscribed = true;
}

void GamePlayGui::Unsubscribe() {
  if (!_subscribed) return;
  EventManagerScript::OnMoneyUpdated.Unsubscribe(MoneyUpdate::Bind<&GamePlayGui::UpdateMoney>(this));
  _subscribed = false;
}

void GamePlayGui::OnFirstFrame() {
  // After every first frame of this frame has run, so the game manager has loaded progress
  // whichever of the two the scene made first.
  CallLater("ScreenStart", 0.0f, [this] { ScreenStart(); });
}

void GamePlayGui::ScreenStart() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  SetMoneyLabel(totalMoney, gm->totalMoney);
  UpdateGems();
  UpdateTabUi();
  // The game manager's first frame labels a full crew "Max"; the screen starting after it
  // keeps that word.
  if (gm->isEmployeeCountMax && farmerCountPriceText) farmerCountPriceText->text = "Max";
  IsUpdateRvAvailable();
  SetStepLabel(farmerCountLevelText, gm->countIndex);
  SetStepLabel(farmerEarningLevelText, gm->earningIndex);
  SetStepLabel(farmerSpeedLevelText, gm->speedIndex);
  ResumeOpenOffers();
}

void GamePlayGui::UpdateMoney() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Runs before the total is read, so that _tempMoney and the label take the amount as this call
  // leaves it.
  gm->ClearNegativeMoney();
  _tempMoney = gm->totalMoney;
  SetMoneyLabel(totalMoney, _tempMoney);
  IsUpdateRvAvailable();
}

void GamePlayGui::UpdateGems() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !totalGemsText) return;
  std::array<char, 16> digits{};
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), gm->totalDiamonds).ptr;
  totalGemsText->text.assign(digits.data(), end);
}

void GamePlayGui::ShowCoinParticle() {
  ShowMoveAbleCoins();
  // The cast would turn a negative index into a huge one, so this one comparison rejects both ends
  // of the range, and an empty list as well.
  if (static_cast<std::size_t>(_particleIndex) < coinParticle.size() && coinParticle[_particleIndex])
    coinParticle[_particleIndex]->Play();
}

void GamePlayGui::ShowMoveAbleCoins() {
  if (!moveAbleCoins) return;
  // A hide still pending from an earlier burst would cut this one short. Switching off and on
  // again restarts the group even when it is already showing.
  CancelCall("HideMoveAbleCoins");
  moveAbleCoins->SwitchOff();
  moveAbleCoins->SwitchOn();
  CallLater("HideMoveAbleCoins", kMoveAbleSeconds, [this] { HideMoveAbleCoins(); });
}

void GamePlayGui::ShowMoveAbleGems() {
  if (!moveAbleGems) return;
  CancelCall("HideMoveAbleGems");
  moveAbleGems->SwitchOff();
  moveAbleGems->SwitchOn();
  CallLater("HideMoveAbleGems", kMoveAbleSeconds, [this] { HideMoveAbleGems(); });
}

void GamePlayGui::HideMoveAbleCoins() {
  if (moveAbleCoins) moveAbleCoins->SwitchOff();
}

void GamePlayGui::HideMoveAbleGems() {
  if (moveAbleGems) moveAbleGems->SwitchOff();
}

void GamePlayGui::CashPopUp() { PopUpScale(totalMoneyParent); }

void GamePlayGui::GemPopUp() { PopUpScale(totalCurrencyParent); }

void GamePlayGui::PopUpScale(SceneObject* object) {
  if (!object) return;
  Tweens& tweens = App::Current().tweens;
  Transform& t = object->transform;
  // Grows to 115% in 0.1 s, then the completion starts a second tween back to full size, 0.2 s in
  // all. The app is looked up anew in the callback because it may be gone by then.
  tweens.ScaleTo(t, 1.15f, 0.1f).SetEase(Ease::Linear).OnComplete([&t] {
    if (App* app = App::CurrentOrNull()) app->tweens.ScaleTo(t, 1.0f, 0.1f).SetEase(Ease::Linear);
  });
}

void GamePlayGui::ButtonPopUp(SceneObject& object) {
  Tweens& tweens = App::Current().tweens;
  Transform& t = object.transform;
  // Each press starts from full size. Without the stop and the reset, a press arriving at scale
  // 1.03 would grow from there while the older tween still ran.
  tweens.KillTweensOf(t);
  t.SetLocalScale(Vec3::One());
  tweens.ScaleTo(t, 1.06f, 0.2f).OnComplete([&t] {
    if (App* app = App::CurrentOrNull()) app->tweens.ScaleTo(t, 1.0f, 0.15f);
  });
}

void GamePlayGui::ButtonSound() {
  if (SoundManager::instance) SoundManager::instance->PlayButtonCloseSound();
}

void GamePlayGui::PanelVibration() {
  if (SoundManager::instance) SoundManager::instance->PlayVibration(5);
}

void GamePlayGui::SetMoneyLabel(Text* label, const Money& amount) const {
  if (!label) return;
  // Runs for every paid stick: write into the label's own buffer rather than a fresh string.
  std::array<char, Money::kMaxTextLength> buffer{};
  label->text.assign(amount.ToChars(buffer));
}

void GamePlayGui::SetStepLabel(Text* label, int step) const {
  if (!label) return;
  // Sixteen characters are enough for any 32-bit int, which needs at most 11 with its sign, so the
  // conversion's error code is not looked at.
  std::array<char, 16> digits{};
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), step).ptr;
  // Assigning and appending reuses the label's own buffer. With "LVL" as _levelText, step 4 would
  // read "LVL. 4".
  label->text.assign(_levelText);
  label->text.append(". ");
  label->text.append(digits.data(), end);
}

void GamePlayGui::Describe(nlohmann::json& out) const {
  auto label = [](const Text* t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); };
  auto on = [](const SceneObject* o) { return o && o->IsOnInScene(); };
  out["totalMoney"] = label(totalMoney);
  out["totalGemsText"] = label(totalGemsText);
  out["farmerEarningPrice"] = label(farmerEarningPrice);
  out["farmerSpeedPriceText"] = label(farmerSpeedPriceText);
  out["farmerCountPriceText"] = label(farmerCountPriceText);
  out["farmerEarningLevelText"] = label(farmerEarningLevelText);
  out["farmerSpeedLevelText"] = label(farmerSpeedLevelText);
  out["farmerCountLevelText"] = label(farmerCountLevelText);
  out["farmerEarningGainText"] = label(farmerEarningGainText);
  out["farmerSpeedGainText"] = label(farmerSpeedGainText);
  out["farmerCountGainText"] = label(farmerCountGainText);
  out["_isRvButtonActive"] = _isRvButtonActive;
  out["isOtherPanelOpen"] = IsOtherPanelOpen();
  out["isShopOpen"] = isShopOpen;
  out["isThroughLevelUpPanel"] = isThroughLevelUpPanel;
  out["gemsOnLevel"] = gemsOnLevel;
  out["stopVip"] = stopVip;
  out["_isHideUiCalled"] = _isHideUiCalled;
  nlohmann::json stack = nlohmann::json::array();
  // A null entry is written as an empty name, so positions in the output match those in the stack.
  for (const SceneObject* panel : UiStack()) stack.push_back(panel ? panel->name : std::string());
  out["_uiStack"] = std::move(stack);
  out["congratsPanel"] = on(congratsPanel);
  out["fireAndSkipPanel"] = on(fireAndSkipPanel);
  out["nextLevelPanel"] = on(nextLevelPanel);
}

}  // namespace kindling
