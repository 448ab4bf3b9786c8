#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {

class GroundTapHint;
class SceneObject;
class ScreenLinks;
class UiTextTypeWriter;

// A new player's two hints: hire a worker when the first hire is affordable, then, once that
// is done, the level-up button the first time the level bar fills. Each is stored as done and
// never shown again; finishing the second makes later fresh bars the short ones. The hire hint
// shows only while it is true: a hire the money covers, with room in the crew, and waits while
// the ground-tap hint holds the place it shares.
class TutorialAI : public Component, public ScreenTutorial {
 public:
  static constexpr const char* kHireWorkerTutorialKey = "HireWorkerTutorial";
  static constexpr const char* kLevelUpTutorialKey = "levelUpTutorial";

  // The typed text of the level hint, with the real advertisement multiplier.
  static std::string LevelUpHintText(int multiplier);

  void OnCreated() override;
  // Money spent elsewhere or a full crew takes the hire hint away again.
  void OnLateFrame() override;

  void ActiveHireMoreWorkerPanel() override;
  void HideHireWorkerTutorialPanel() override;
  void HiringAtMaximum() override;
  void ActiveLevelPanel() override;
  void HideLevelTutorialPanel() override;

  static int HireWorkerTutorial();
  static int levelUpTutorial();

  const char* DescribedName() const override { return "TutorialAI"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* levelUpPanel = nullptr;  // the level hint
  SceneObject* hireMoreWorker = nullptr;  // the hire hint
  UiTextTypeWriter* levelUpTutorialText = nullptr;
  const GroundTapHint* groundTapHint = nullptr;

 private:
  static void Store(const char* key);
  static bool HireIsOffered();
  // Analytics hears of the hints through the screen's links.
  static ScreenLinks* Links();
  bool GroundTapHolds() const;

  bool _hireWaiting = false;  // asked for while the ground-tap hint held the place
};

}  // namespace kindling
