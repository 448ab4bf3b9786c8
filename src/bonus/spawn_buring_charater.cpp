/*
 * Gathers what a level offers for its finale and places the character that acts it out. Initialize
 * takes the lit sequences and path lists from the current field, and HasFinale tests those
 * sequences against the game's level state, so Initialize goes first. SpawnObject then copies the
 * template into the scene and keeps a pointer to the copy's BurningStickCharacter.
 */
#include "bonus/spawn_buring_charater.hpp"

#include <nlohmann/json.hpp>

#include "bonus/burning_manager.hpp"
#include "bonus/burning_stick_character.hpp"
#include "bonus/candle_burning_manager.hpp"
#include "bonus/rocket_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "scenes/levels/current_level_state.hpp"

namespace kindling {

// Render layer of the mask camera's characters.
constexpr int kMaskLayer = 8;

// The first component created holds the static pointer. A later one leaves it alone, which is why
// OnDestroyed clears it only when it points to the component being destroyed.
void SpawnBuringCharater::OnCreated() {
  if (!instance) instance = this;
}

void SpawnBuringCharater::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

// Without a field, everything from an earlier call stays; without a path script, only the paths
// do. The lists hold plain pointers, so the path points must outlive their use here.
void SpawnBuringCharater::Initialize() {
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (!field) return;
  burnManager = field->burningManager;
  rocketManager = field->rocketBurningManager;
  candleBurningManager = field->candleBurningManager;
  if (const FieldPathScript* paths = field->fieldPathScript) {
    characterComingPath = paths->characterComingPath;
    characterBurningPath = paths->characterBurningPath;
    characterTargetPath = paths->characterTargetPath;
    characterFirePath = paths->characterFirePath;
    characterBackPath = paths->characterBackPath;
  }
}

// Only the sequence that fits the current level state counts: a rocket level with just a burning
// manager has no finale. An empty character template rules it out for every state.
bool SpawnBuringCharater::HasFinale() const {
  const GameManager* gm = GameManager::Instance;
  if (!gm || !spawnCharacter) return false;
  switch (gm->currentLevelState) {
    case CurrentLevelState::MatchSticksState: return burnManager != nullptr;
    case CurrentLevelState::RocketState: return rocketManager != nullptr;
    case CurrentLevelState::Candle: return candleBurningManager != nullptr;
    default: return false;
  }
}

void SpawnBuringCharater::SpawnObject() {
  Log::Info("SpawnObject");
  if (FieldManager* field = FieldManager::Instance) field->DeactivateFootSteps();
  // With no spawn position set, the character appears at the origin.
  const Vec3 at = SpawnPosition ? SpawnPosition->transform.Position() : Vec3{};
  SceneObject& character = Copy(spawnCharacter, Object().GetScene(), at);
  burningStickCharacter = character.GetComponent<BurningStickCharacter>();
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  // Only the first child changes layer; the character's root and its other children keep theirs.
  if (field && field->isMaskCamera && !character.Children().empty()) character.Children().front()->layer = kMaskLayer;
}

void SpawnBuringCharater::Describe(nlohmann::json& out) const {
  out["hasFinale"] = HasFinale();
  out["spawned"] = burningStickCharacter != nullptr;
  out["characterComingPath"] = characterComingPath.size();
  out["characterBackPath"] = characterBackPath.size();
}

}  // namespace kindling
