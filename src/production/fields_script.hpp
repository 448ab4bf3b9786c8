#pragma once
#include <string>

#include "platform/scene/component.hpp"
#include "scenes/levels/current_level_state.hpp"

namespace kindling {

class BurningManager;
class CandleBurningManager;
class FieldCropsScript;
class FieldPathScript;
class FieldUnitScript;
class ReloadBoxBase;
class RocketManager;
class SceneObject;

// The root of one level instance: the figure, the line front, the walks, the box, the camera
// pose and the markers, and the level's kind.
class FieldsScript : public Component {
 public:
  // Offset of the hired workers' spot from the super worker's marker.
  static constexpr float kSpawnOffsetX = -0.19f;
  static constexpr float kSpawnOffsetZ = -0.6f;

  // Makes the hired workers' spot when the new effects are tuned on.
  void OnCreated() override;
  // The field's start: the fire of the level is prepared before anything can burn.
  void OnFirstFrame() override;

  void Initialize();
  void ActiveCurrentBox();
  void AssignState();

  FieldCropsScript* fieldCropsScript = nullptr;
  FieldUnitScript* fieldUnitScript = nullptr;
  FieldPathScript* fieldPathScript = nullptr;
  ReloadBoxBase* reloadBoxBase = nullptr;
  // The level's fire, by kind; the ones it does not use stay null.
  BurningManager* burningManager = nullptr;
  RocketManager* rocketBurningManager = nullptr;
  CandleBurningManager* candleBurningManager = nullptr;
  SceneObject* cameraPosition = nullptr;
  bool isMaskCamera = false;
  SceneObject* superWorkerPosition = nullptr;
  SceneObject* newWorkerSpawnPosition = nullptr;
  CurrentLevelState currentLevelStateLevel = CurrentLevelState::MatchSticksState;
  std::string pictureName;  // what the picture shows, for the screen
};

}  // namespace kindling
