/*
 * Decides on the first frame whether the tester panel's object is on, then serves its button
 * handlers. Money and gems go through the game manager, tagged "cheat", rather than straight into
 * the store. A handler whose target pointer is null does nothing, except the mediation one, which
 * logs instead.
 */
#include "core/cheat_panel.hpp"

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/money.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/services_config.hpp"
#include "platform/widgets/canvas.hpp"

namespace kindling {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

bool CheatPanel::Allowed(bool debugBuild, const nlohmann::json& cheatsSection) {
  if (debugBuild) return true;
  // A missing key or a value of another type counts as off: "enabled": 1 or "true" gives false,
  // and the type check keeps get<bool>() from throwing on them.
  auto enabled = cheatsSection.find("enabled");
  return enabled != cheatsSection.end() && enabled->is_boolean() && enabled->get<bool>();
}

bool CheatPanel::Allowed() { return Allowed(kDebugBuild, ServicesConfig::CurrentSection("cheats")); }

void CheatPanel::OnFirstFrame() {
  // A panel body set beforehand wins; the emptiness test must come first, since front() needs at
  // least one child.
  if (!pnCheat && !Object().Children().empty()) pnCheat = Object().Children().front();
  // Whatever the scene says, a release build without the configuration's word shows nothing.
  Object().SetOn(Allowed());
}

void CheatPanel::btnOpenCheatPanel() {
  if (pnCheat) pnCheat->SwitchOn();
}

void CheatPanel::btnCloseCheatPanel() {
  if (pnCheat) pnCheat->SwitchOff();
}

void CheatPanel::btnFreeCurenccy() {
  if (GameManager::Instance) GameManager::Instance->UpdateMoneyInstant(Money(100, MoneyPrefix::B), {"cheat"});
}

void CheatPanel::btnGemsCurenccy() {
  if (GameManager::Instance) GameManager::Instance->UpdateDiamonds(kGems, {"cheat"});
}

void CheatPanel::btnHideUI() {
  if (mainCanvas) mainCanvas->SetEnabled(false);
}

void CheatPanel::btnShowUI() {
  if (mainCanvas) mainCanvas->SetEnabled(true);
}

void CheatPanel::CheckMediation() {
  // Current is null while no advertising layer is registered, so it is tested at each press.
  if (MediationDebugScreen::Current) {
    MediationDebugScreen::Current->ShowMediationDebugger();
  } else {
    Log::Info("cheats: no ad service with a debugging screen");
  }
}

void CheatPanel::Describe(nlohmann::json& out) const {
  out["shown"] = Object().IsOnInScene();
  out["pnCheat"] = pnCheat && pnCheat->IsOn();
  out["mainCanvas"] = mainCanvas && mainCanvas->IsEnabled();
}

}  // namespace kindling
