#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

class FieldsScript;
class GameLevel;
class SceneObject;

// Activates the gameplay scene's level, once, on its first frame: picks the template from the
// tuned level order and the saved progress (passing over entries that cannot be built), builds
// it and starts the other parts in a fixed order. Then it forwards slot requests to the active field.
class FieldManager : public Component, public SharedInstance<FieldManager> {
 public:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;

  void ActiveLevel();
  // The next free slot of the active figure, now handed out; null when none is left.
  SceneObject* GetTargetStone();
  void DeactivateFootSteps();

  const std::string& LevelLoadString() const { return _levelLoadString; }

  const char* DescribedName() const override { return "FieldManager"; }
  void Describe(nlohmann::json& out) const override;

  GameLevel* levelData = nullptr;
  FieldsScript* fieldsScript = nullptr;
  SceneObject* footStepParent = nullptr;
  float rocketFireDelay = 0.1f;

 private:
  // The level of template `number` built into this scene; null when it cannot be built.
  FieldsScript* BuildLevel(int number);

  std::string _levelLoadString;
};

}  // namespace kindling
