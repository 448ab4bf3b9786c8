#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class BurningManager;
class BurningStickCharacter;
class CandleBurningManager;
class RocketManager;
class SceneObject;

// Makes the finale character when the fire button is pressed, and hands it the level's paths
// and lit sequences.
class SpawnBuringCharater : public Component {
 public:
  static inline SpawnBuringCharater* instance = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;

  // Level activation: the level's lit sequences and the character's five paths.
  void Initialize();
  void SpawnObject();
  // Whether the level has something to light.
  bool HasFinale() const;

  const char* DescribedName() const override { return "SpawnBuringCharater"; }
  void Describe(nlohmann::json& out) const override;

  ObjectTemplate spawnCharacter;
  SceneObject* SpawnPosition = nullptr;
  SceneObject* TargetPosition = nullptr;
  std::vector<SceneObject*> characterComingPath;
  std::vector<SceneObject*> characterBurningPath;
  std::vector<SceneObject*> characterTargetPath;
  std::vector<SceneObject*> characterFirePath;
  std::vector<SceneObject*> characterBackPath;
  BurningStickCharacter* burningStickCharacter = nullptr;
  BurningManager* burnManager = nullptr;
  RocketManager* rocketManager = nullptr;
  CandleBurningManager* candleBurningManager = nullptr;
};

}  // namespace kindling
