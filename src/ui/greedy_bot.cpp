#include "ui/greedy_bot.hpp"

#include "bonus/offline_bonus_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"

namespace kindling {
namespace {

Button* ClickableIn(SceneObject* panel, std::string_view name) {
  if (!panel || !panel->IsOnInScene()) return nullptr;
  SceneObject* object = panel->FindDescendant(name);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  return button && button->CanClick() ? button : nullptr;
}

}  // namespace

std::string_view GreedyBot::Step() {
  GamePlayGui* gui = GamePlayGui::instance;
  GameManager* gm = GameManager::Instance;
  if (!gui || !gm) return {};

  // The welcome-back reward, in front of everything else once it shows.
  SceneObject* offline = gui->offlineBonusManager;
  const OfflineBonusManager* manager = offline ? offline->GetComponent<OfflineBonusManager>() : nullptr;
  if (Button* collect = manager ? ClickableIn(manager->offlinePanel, "offlineCollectButton") : nullptr) {
    if (++_readingFrames < kReadingFrames) return {};
    _readingFrames = 0;
    collect->Click();
    ++_welcomeBacks;
    return collect->Object().name;
  }
  _readingFrames = 0;

  // The level's end first: each control leads to the next.
  SceneObject* levelEnd[][2] = {
      {gui->congratsCrossButton, gui->congratsCrossButton},
      {gui->fireAndSkipPanel, gui->fireButton},
      {gui->fireAndSkipPanel, nullptr},
      {gui->nextLevelPanel, nullptr},
  };
  const char* names[] = {"congratsCrossButton", "fireButton", "SkipButton", "nextLevelButton"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (Button* button = ClickableIn(levelEnd[i][0], names[i])) {
      button->Click();
      ++_levelEndPresses;
      return button->Object().name;
    }
  }

  // A full level bar: level up and take the plain reward once its button shows, as a player
  // would; the panel is in front of the upgrades meanwhile.
  if (gui->levelUpPanel && gui->levelUpPanel->IsOnInScene()) {
    Button* claim = ClickableIn(gui->levelUpPanel, "btnCloseLevelUp");
    if (!claim) return {};
    claim->Click();
    ++_levelUps;
    return claim->Object().name;
  }
  SceneObject* levelButton = gm->hudScript ? gm->hudScript->levelButton : nullptr;
  if (Button* button = levelButton ? levelButton->GetComponent<Button>() : nullptr; button && button->CanClick()) {
    button->Click();
    return button->Object().name;
  }

  // The cheapest affordable upgrade; the screen keeps each button pressable exactly while the
  // money covers its price.
  struct Offer {
    Button* button;
    const Money* price;
  };
  const Offer offers[] = {
      {gui->farmerEarningButton, &gm->currentEarningUpgradePrice},
      {gui->farmerSpeedButton, &gm->currentSpeedUpgradePrice},
      {gui->farmerCountButton, &gm->currentEmployeeCountPrice},
  };
  const Offer* best = nullptr;
  for (const Offer& offer : offers) {
    if (!offer.button || !offer.button->CanClick()) continue;
    if (!best || Money::Less(*offer.price, *best->price)) best = &offer;
  }
  if (!best) return {};
  best->button->Click();
  ++_upgrades;
  return best->button->Object().name;
}

}  // namespace kindling
