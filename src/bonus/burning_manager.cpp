/*
 * Swaps a finished figure's sticks for burnable copies, then lights them one by one with sound,
 * light and panel cues. AssignSticks must run before PlayFire, because the sequence takes its
 * count from allBuringMatchSticks when it starts. index is both the next stick to light and the
 * number already lit.
 */
#include "bonus/burning_manager.hpp"

#include <nlohmann/json.hpp>

#include "bonus/printer_controller.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "scenes/levels/color_tag.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

void OnItemLit(int index, int count) {
  // A figure of ten items or fewer never reaches the eleventh: its last one leads on instead.
  const int panelAt = count > BurningManager::kNextLevelPanelIndex ? BurningManager::kNextLevelPanelIndex : count - 1;
  // With 25 items the panel comes at index 10; with 7 it comes at index 6, the last.
  if (index == panelAt) {
    if (GamePlayGui* screen = GamePlayGui::instance) screen->ShowNextLevelPanel(true);
  }
  if (index == 0) {
    if (GameManager* gm = GameManager::Instance) gm->SetSpotLightIntensity(true);
  }
}

void BurningManager::AssignSticks() {
  Log::Info("AssignSticks     " + std::to_string(matchSticks.size()));
  // Slots start as null and a stick without a template leaves its slot so. The order is kept, and
  // playAnimation still spends that slot's delay and crackle.
  allBuringMatchSticks.assign(matchSticks.size(), nullptr);
  for (std::size_t k = 0; k < matchSticks.size(); ++k) {
    SceneObject* stick = matchSticks[k];
    _st = stick->tag;
    // An unknown tag keeps the template of the stick before it.
    if (std::optional<ColorTag> tag = ColorTagFromName(_st)) _stickIndex = static_cast<int>(*tag);
    if (static_cast<std::size_t>(_stickIndex) >= placingSticks.size()) {
      Log::Warning("AssignSticks: no burnable template for " + _st);
      continue;
    }
    // The copy takes the stick's whole pose: our pieces carry their turn and size themselves.
    _tempBurn = &Copy(placingSticks[static_cast<std::size_t>(_stickIndex)], Object());
    _tempBurn->transform.SetLocalPosition(stick->transform.LocalPosition());
    _tempBurn->transform.SetLocalRotation(stick->transform.LocalRotation());
    _tempBurn->transform.SetLocalScale(stick->transform.LocalScale());
    allBuringMatchSticks[k] = _tempBurn->GetComponent<BuringStickManager>();
    Destroy(*stick);
  }
  matchSticks.clear();
}

void BurningManager::PlayFire() {
  // _playing is not reset here, so later calls do nothing and the fire runs once.
  if (_playing) return;
  _playing = true;
  StartSequence(playAnimation());
}

Sequence BurningManager::playAnimation() {
  const int count = static_cast<int>(allBuringMatchSticks.size());
  while (index < count) {
    co_await WaitFor(delay);
    if (BuringStickManager* stick = allBuringMatchSticks[static_cast<std::size_t>(index)]) stick->StartBurningSticks();
    if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::Crackle);
    OnItemLit(index, count);
    ++index;
    // index has already moved on: with 5 sticks this holds after the fourth is lit, so the light
    // goes down before the last one catches.
    if (index == count - 1) {
      if (GameManager* gm = GameManager::Instance) gm->SetSpotLightIntensity(false);
    }
  }
}

void BurningManager::Describe(nlohmann::json& out) const {
  out["sticks"] = allBuringMatchSticks.size();
  out["index"] = index;
  out["delay"] = delay;
}

}  // namespace kindling
