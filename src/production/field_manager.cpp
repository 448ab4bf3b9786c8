#include "production/field_manager.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bonus/spawn_buring_charater.hpp"
#include "bonus/super_worker_manager.hpp"
#include "core/data_manager.hpp"
#include "effects/particle_spawn.hpp"
#include "core/game_level.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "production/field_crops_script.hpp"
#include "production/fields_script.hpp"
#include "production/level_boosters.hpp"
#include "production/level_visitor.hpp"
#include "production/reload_box_base.hpp"

namespace kindling {
namespace {

// Entry `index` of the comma-separated order, without allocating a split.
std::string_view OrderEntry(std::string_view order, int index) {
  // Each pass drops one entry and its comma: for "5,2,7" and index 1, "5," goes and "2" is
  // returned. Without a comma left, find gives npos, npos + 1 wraps to 0 and nothing is dropped,
  // so an index past the end yields the last entry. The view points into the caller's string and
  // must not outlive it.
  for (int i = 0; i < index; ++i) order.remove_prefix(std::min(order.size(), order.find(',') + 1));
  return order.substr(0, order.find(','));
}

// The whole entry as a decimal number, spaces round it allowed ("5, 2, 7"); anything else is 0.
int ParseLevelNumber(std::string_view entry) {
  while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
  while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  int number = 0;
  const char* end = entry.data() + entry.size();
  auto [ptr, ec] = std::from_chars(entry.data(), end, number);
  // The pointer test rejects trailing text: "12" gives 12, but for "12a" parsing stops at the "a"
  // and the result is 0.
  return ec == std::errc() && ptr == end ? number : 0;
}

// A picture other than the saved one starts with no sticks laid and its own level end to pay.
void StartPictureAfresh(DataManager& data) {
  data.SetCurrentStickIndex(0);
  data.SetIsCongratsCollected(false);
  if (GameManager* game = GameManager::Instance) game->isCongratsCollected = false;
}

}  // namespace

void FieldManager::OnCreated() { ClaimInstance(*this); }

void FieldManager::OnDestroyed() { ReleaseInstance(*this); }

void FieldManager::OnFirstFrame() { ActiveLevel(); }

FieldsScript* FieldManager::BuildLevel(int number) {
  // Numbers count from 1 and templates from 0, so number 3 asks for index 2.
  SceneObject* level = levelData ? levelData->GetLevel(std::max(0, number - 1), Object().GetScene()) : nullptr;
  FieldsScript* field = level ? level->GetComponent<FieldsScript>() : nullptr;
  // A level without a field script cannot be played; it is removed so that a failed try leaves
  // nothing behind when the next one is built.
  if (level && !field) Destroy(*level);
  return field;
}

void FieldManager::ActiveLevel() {
  const std::string& order = Preferences::Instance().levels_order_string;
  const int count = Preferences::Instance().LevelOrderCount();
  DataManager* data = DataManager::Instance;
  const int saved = data ? data->CurrentProgressLevel() : 0;
  // Past the end (the last level was finished) the order starts again.
  int position = saved >= count ? 0 : saved;
  // The saved sticks are those of the saved picture, and only a sound position names it.
  const bool sticksKnown = data && data->IsLevelPositionSound();
  // An entry naming no template, or a template that could not be read, is passed over for the
  // next one: the loading screen must not stay up for a level that cannot be built.
  FieldsScript* field = nullptr;
  int number = 0;
  for (int tried = 0; tried < count && !field; ++tried) {
    const int at = (position + tried) % count;
    // Before the figure is built, so it reads where it starts.
    if (data && (at != saved || !sticksKnown)) StartPictureAfresh(*data);
    const std::string_view entry = OrderEntry(order, at);
    number = ParseLevelNumber(entry);
    field = BuildLevel(number);
    if (field) {
      position = at;
    } else {
      Log::Warning("Level order entry " + std::to_string(at) + " (\"" + std::string(entry) +
                   "\") cannot be played, playing the next one");
    }
  }
  // Nothing in the order can be played: any template that can.
  for (int index = 0; !field && levelData && index < levelData->templateCount; ++index) {
    number = index + 1;
    field = BuildLevel(number);
  }
  // Written even when unchanged: a value that read as another (a damaged one) goes.
  if (data) data->SetCurrentProgressLevel(position);
  if (!field) {
    Log::Error("No level can be built: the game has nothing to play");
    if (GameManager* game = GameManager::Instance; game && game->particleSpawnManager) {
    if (auto* spawn = game->particleSpawnManager->GetComponent<ParticleSpawn>()) spawn->Initialize();
  }
  if (LoadScene* loading = LoadScene::instance) loading->DisableMe();
    return;
  }
  _levelLoadString = "Level-" + std::to_string(number);
  if (GameManager* game = GameManager::Instance) {
    game->currentPlayingLevelString = _levelLoadString;
    game->currentLoadLevel = number;
  }
  fieldsScript = field;
  fieldsScript->Initialize();
  if (LevelBoosters::Current) LevelBoosters::Current->CustomStart();
  if (SpawnBuringCharater* spawner = SpawnBuringCharater::instance) spawner->Initialize();
  if (LevelVisitor::Current) LevelVisitor::Current->InitializeVip();
  if (SuperWorkerManager* super = SuperWorkerManager::Instance) {
    if (super->falPosition && fieldsScript->superWorkerPosition) {
      super->falPosition->transform.SetPosition(fieldsScript->superWorkerPosition->transform.Position());
    }
    super->Initialize();
  }
  if (fieldsScript->reloadBoxBase) fieldsScript->reloadBoxBase->ShowStick();
  if (EmployeeManager* roster = EmployeeManager::Instance) roster->SpawnEmployees();
  if (LoadScene* loading = LoadScene::instance) loading->DisableMe();
}

SceneObject* FieldManager::GetTargetStone() {
  // Null here means no active level or no figure, which a caller cannot tell from a figure with no
  // slot left.
  if (!fieldsScript || !fieldsScript->fieldCropsScript) return nullptr;
  return fieldsScript->fieldCropsScript->GetTargetStone();
}

void FieldManager::DeactivateFootSteps() {
  if (!footStepParent) return;
  // The marks are only switched off and stay children of the parent, so they can be shown again.
  for (SceneObject* mark : footStepParent->Children()) mark->SwitchOff();
}

void FieldManager::Describe(nlohmann::json& out) const {
  out["_levelLoadString"] = _levelLoadString;
  out["rocketFireDelay"] = rocketFireDelay;
  out["hasField"] = fieldsScript != nullptr;
}

}  // namespace kindling
