#pragma once

namespace kindling {

// What the gameplay screen and the level bar ask of the tutorial hints. The tutorial object
// implements it; the scene builder hands it to the screen as tutorialManager. Without one the
// screen shows no hints.
class ScreenTutorial {
 public:
  virtual void ActiveHireMoreWorkerPanel() = 0;
  virtual void HideHireWorkerTutorialPanel() = 0;
  // Hiring is at its maximum: the hire hint goes, without counting as done.
  virtual void HiringAtMaximum() = 0;
  virtual void ActiveLevelPanel() = 0;
  virtual void HideLevelTutorialPanel() = 0;

 protected:
  ~ScreenTutorial() = default;
};

}  // namespace kindling
