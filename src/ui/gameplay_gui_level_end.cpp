// The end of a level on the screen: the congratulations panel and its gems, then the fire and
// skip controls (or the quiet ending of a nail or jigsaw level).
#include <optional>
#include <string>
#include <string_view>

#include "core/game_manager.hpp"
#include "core/open_offers.hpp"
#include "core/preferences.hpp"
#include "core/saturating.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/levels/current_level_state.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_links.hpp"

namespace kindling {
namespace {

bool EndsWithoutFire(const GameManager& gm) {
  return gm.currentLevelState == CurrentLevelState::NailState || gm.currentLevelState == CurrentLevelState::Jigsaw;
}

}  // namespace

void GamePlayGui::ActiveCongratsPanel() {
  // Completion is re-checked by every late drop; once the gems are paid the panel stays shut.
  if (GameManager::Instance && GameManager::Instance->isCongratsCollected) return;
  // It waits for a panel that is up (the welcome back), rather than closing it unpaid; its CLAIM
  // comes 2 s after it shows.
  OfferPanel(congratsPanel, PanelTurn::LevelComplete,
             [this] { CallLater("ActiveCrossButton", kCrossButtonDelaySeconds, [this] { ActiveCrossButton(); }); });
  gemsOnLevel = Preferences::Instance().gems_on_level_complete;
  // One offer however often completion is checked; one saved from before a restart keeps its id.
  if (OpenOffers* offers = OpenOffers::Instance) {
    if (const OpenOffer* owed = offers->Find(OfferKind::LevelEndGems)) {
      gemsOnLevel = owed->gems;
    } else {
      offers->Open(OfferKind::LevelEndGems, Money{}, gemsOnLevel);
    }
  }
  if (currentGemsOnLevel) currentGemsOnLevel->text = std::to_string(gemsOnLevel);
  if (doubleGemsOnLevel) doubleGemsOnLevel->text = std::to_string(SaturatingAdd(gemsOnLevel, gemsOnLevel));
}

void GamePlayGui::ActiveCrossButton() {
  if (congratsCrossButton) congratsCrossButton->SwitchOn();
}

void GamePlayGui::HideCongratsGemsPanel() {
  PayCongratsGems(gemsOnLevel);
  CongratsCommonFun();
}

void GamePlayGui::GetCongratsBonus() {
  PayCongratsGems(SaturatingAdd(gemsOnLevel, gemsOnLevel));
  CongratsCommonFun();
}

void GamePlayGui::PayCongratsGems(int gems) {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->isCongratsCollected) return;
  // The flag is saved together with the gems and the offer's end, so a restart finds all or none.
  gm->isCongratsCollected = true;
  const std::optional<OpenOffer> paid =
      OpenOffers::Instance ? OpenOffers::Instance->End(OfferKind::LevelEndGems, OfferOutcome::Paid) : std::nullopt;
  gm->UpdateDiamonds(gems, {"level end gems", paid ? std::string_view(paid->id) : std::string_view()});
  ProgressSave::SaveProgress();
}

void GamePlayGui::ResumeLevelEnd() {
  // After every first frame of this frame, so the game manager has loaded whether they were paid.
  CallLater("ResumeLevelEnd", 0.0f, [this] {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->isCongratsCollected) {
      HideUI();
    } else {
      ActiveCongratsPanel();
    }
  });
}

void GamePlayGui::CongratsCommonFun() {
  ClosePanel(congratsPanel);
  CallLater("HideUI", kHideUiDelaySeconds, [this] { HideUI(); });
}

void GamePlayGui::HideUI() {
  if (_isHideUiCalled) return;
  GameManager* gm = GameManager::Instance;
  // The controls come after the gems: whoever asks early (the offline earnings on a start at the
  // level end) gets the congratulations instead, so they are never skipped unpaid.
  if (gm && gm->IsLevelIsCompleted() && !gm->isCongratsCollected) {
    if (!_panels->IsOpen(congratsPanel) && !_panels->IsWaiting(congratsPanel)) ActiveCongratsPanel();
    return;
  }
  if (gm && EndsWithoutFire(*gm)) {
    if (links) links->CameraTransformation();
    gm->NailLevelEnding();
  } else {
    Log::Info("FireAndSkipPanel");
    FireAndSkipPanel(true);
    if (links) links->StartFireAnimation();
  }
  _isHideUiCalled = true;
  if (gm) gm->HideButtons();
}

void GamePlayGui::FireAndSkipPanel(bool flag) {
  _panels->SetControl(fireAndSkipPanel, flag);
  // Without a finale to start, the fire button would close the controls and strand the level.
  if (flag && fireButton) {
    if (auto* button = fireButton->GetComponent<Button>()) button->interactable = links && links->HasFireFinale();
  }
  if (flag && GameManager::Instance) GameManager::Instance->SetNightColor();
  if (links) links->SetWorldCameraEnabled(!flag);
}

void GamePlayGui::ActiveFireConformationPanel() {
  stopVip = true;
  if (vipManager) vipManager->SwitchOff();
  FireAndSkipPanel(true);
  if (links) links->StartFireAnimation();
  CallLater("ActiveHand", 0.6f, [this] { ActiveHand(); });
}

void GamePlayGui::ActiveHand() {
  if (fireConformationPanelHand) fireConformationPanelHand->SwitchOn();
}

void GamePlayGui::GetFire() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->completeParticles) gm->completeParticles->SwitchOff();
  DirectFire();
  if (links) {
    links->PreviewNextBtn();
    links->LogLevelEndState("fire_pressed");
  }
}

void GamePlayGui::DirectFire() {
  GameManager* gm = GameManager::Instance;
  if (gm && EndsWithoutFire(*gm)) return;
  if (gm) gm->isFireButtonAlreadyClick = true;
  FireAndSkipPanel(false);
  if (fireButton) fireButton->transform.SetLocalPosition(Vec3{-188.0f, -372.0f, 0.0f});
  if (links) links->SpawnFireCharacter();
}

}  // namespace kindling
