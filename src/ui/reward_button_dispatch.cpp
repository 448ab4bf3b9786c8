// What each reward pays, through the part that owns it. A reward whose owner is not in the
// scene pays nothing and says so in the log.
#include <string>

#include "bonus/booster_manager.hpp"
#include "bonus/level_up_panel.hpp"
#include "bonus/offline_bonus_manager.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "bonus/super_worker_manager.hpp"
#include "bonus/vip_panel.hpp"
#include "core/advertising_events.hpp"
#include "core/game_manager.hpp"
#include "core/vibration_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

// The panel that offered the reward, and only it: never the one on top if that is another's.
// The level-up panel, the visitor's and the welcome back close their own as they pay.
void CloseOffering(SceneObject* panel) {
  if (GamePlayGui* gui = GamePlayGui::instance) gui->ClosePanel(panel);
}

// Takes a pointer to member, so callers can name a panel without first checking that the screen
// exists; the null returned without one is accepted by CloseIfOnTop.
SceneObject* Panel(SceneObject* GamePlayGui::*field) {
  return GamePlayGui::instance ? GamePlayGui::instance->*field : nullptr;
}

void Vibrate() {
  if (vibrationManager::instance) vibrationManager::instance->vibration(5.0f, HapticImpact::Medium);
}

// Only logs, and the caller carries on. For GoldenSticks without its owner the line reads "reward
// GoldenSticks: no booster manager in the scene to pay it".
void Missing(const char* owner, RewardType type) {
  Log::Warning(std::string("reward ") + RewardTypeName(type) + ": no " + owner + " in the scene to pay it");
}

// The three upgrade rewards differ only in the screen method they call, so that method comes in as
// a pointer to member. The vibration and the event follow whether or not the screen was there.
void UpgradeWithAd(void (GamePlayGui::*upgrade)(), RewardType type) {
  if (GamePlayGui* gui = GamePlayGui::instance) {
    (gui->*upgrade)();
  } else {
    Missing("gameplay screen", type);
  }
  Vibrate();
  LogAdEvent(AdEvent::RewardedShown, "upgrade_rv");
}

}  // namespace

void RewardButton::ClosedEarly() {
  ++_closedEarly;
  Log::Info("Rewarded ad closed early " + Object().name);
  // The other offers keep their panel and its plain choice as they were; the visitor's panel
  // says why its full gift was not paid.
  if (myRewardType == RewardType::VipMatchStick && VipPanel::instance) VipPanel::instance->AdClosedEarly();
}

void RewardButton::Rewarded() {
  Log::Info("Rewarded " + Object().name);
  ++_rewardsPaid;
  GamePlayGui* gui = GamePlayGui::instance;
  switch (myRewardType) {
    case RewardType::LevelUpx5Earnings: {
      LevelUpPanel* panel = gui && gui->levelUpPanel ? gui->levelUpPanel->GetComponent<LevelUpPanel>() : nullptr;
      if (panel) {
        panel->GiveX5Reward();
      } else {
        Missing("level-up panel", myRewardType);
      }
      LogAdEvent(AdEvent::RewardedShown, "level_up_x5");
      LogAdEvent(AdEvent::LevelUpRewarded);
      return;
    }
    case RewardType::Free30Gems:
      if (GameManager::Instance) {
        GameManager::Instance->UpdateDiamonds(30, {"free gems advertisement"});
      } else {
        Missing("game manager", myRewardType);
      }
      // The shop stays open: the gems are there to spend in it.
      LogAdEvent(AdEvent::RewardedShown, "free_30_gems");
      return;
    case RewardType::DoubleCashSelling:
      // The truck-selling panel belongs to a transport that nothing in the game starts.
      Log::Info("reward DoubleCashSelling: the truck-selling panel is not in the game; nothing to collect");
      LogAdEvent(AdEvent::RewardedShown, "double_cash_selling");
      return;
    case RewardType::SuperBooster:
      if (SuperWorkerManager::Instance) {
        SuperWorkerManager::Instance->SpawnSuperWorker();
      } else {
        Missing("super-worker manager", myRewardType);
      }
      CloseOffering(Panel(&GamePlayGui::superCloudPanel));
      LogAdEvent(AdEvent::RewardedShown, "super_bonus");
      LogAdEvent(AdEvent::SuperBonus);
      return;
    case RewardType::GoldenSticks:
    case RewardType::SpeedBooster: {
      const bool golden = myRewardType == RewardType::GoldenSticks;
      if (BoosterManager* boosters = BoosterManager::instance) {
        if (golden) {
          boosters->ShowGoldenStickBooster();
        } else {
          boosters->ShowSpeedBooster();
        }
      } else {
        Missing("booster manager", myRewardType);
      }
      CloseOffering(Panel(golden ? &GamePlayGui::goldenWaterPanel : &GamePlayGui::speedBoosterPanel));
      LogAdEvent(AdEvent::RewardedShown, golden ? "golden_bonus" : "speed_bonus");
      LogAdEvent(golden ? AdEvent::GoldenBonus : AdEvent::SpeedBonus);
      return;
    }
    case RewardType::PermanentReward:
      if (PermanentEarningBonus::Instance) {
        PermanentEarningBonus::Instance->RewardedToUser();
      } else {
        Missing("permanent earning bonus", myRewardType);
      }
      LogAdEvent(AdEvent::PermanentRevenue);
      return;
    case RewardType::VipMatchStick:
      if (VipPanel::instance) {
        VipPanel::instance->CollectClick();
      } else {
        Missing("visitor panel", myRewardType);
      }
      LogAdEvent(AdEvent::RewardedShown, "VipMatchStick");
      LogAdEvent(AdEvent::VipReward);
      return;
    case RewardType::OfflineX5Bonus: {
      OfflineBonusManager* offline =
          gui && gui->offlineBonusManager ? gui->offlineBonusManager->GetComponent<OfflineBonusManager>() : nullptr;
      if (offline) {
        offline->GetX5RewardWithRv();
      } else {
        Missing("offline bonus manager", myRewardType);
      }
      LogAdEvent(AdEvent::RewardedShown, "Offline bonus");
      return;
    }
    case RewardType::Profit: return UpgradeWithAd(&GamePlayGui::UpdateEmployeeEarningWithAd, myRewardType);
    case RewardType::Speed: return UpgradeWithAd(&GamePlayGui::UpdateEmployeeSpeedWithAd, myRewardType);
    case RewardType::Hiring: return UpgradeWithAd(&GamePlayGui::UpdateEmployeeCountWithAd, myRewardType);
    case RewardType::Congrats:
      if (gui) {
        gui->GetCongratsBonus();
      } else {
        Missing("gameplay screen", myRewardType);
      }
      Vibrate();
      LogAdEvent(AdEvent::RewardedShown, "CongratsBonus");
      return;
  }
  --_rewardsPaid;
  Log::Error("reward button " + Object().name + " has no reward type: nothing paid");
}

}  // namespace kindling
