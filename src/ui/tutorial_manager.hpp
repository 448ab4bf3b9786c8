#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The tutorial's scene record: where its windows are. It does nothing by itself.
class TutorialManager : public Component {
 public:
  const char* DescribedName() const override { return "TutorialManager"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* welcomeWindow = nullptr;
  SceneObject* tapTapPanel = nullptr;
  SceneObject* upgradeBucketPanel = nullptr;
  SceneObject* pnWorkerUpdate = nullptr;
  SceneObject* levelUpPanel = nullptr;
  SceneObject* bottomBg = nullptr;
  SceneObject* tapToSkip = nullptr;
  SceneObject* tutorialFinished = nullptr;

 private:
  int _step = 0;
  int _tapCount = 0;
  int _upgradeCount = 0;
};

}  // namespace kindling
