#pragma once
#include "production/reload_box_base.hpp"

namespace kindling {

class MatchBoxAnimation;

// A match box: an empty box slides its tray shut and open again, refilled in between; at the
// end of a level it shows its closing contents.
class ReloadMatchBox : public ReloadBoxBase {
 public:
  void HideStick() override;
  void ShowStick() override;
  void AfterLevelComplete() override;

  MatchBoxAnimation* matchAnimation = nullptr;
  SceneObject* mainInnerSticks = nullptr;
  SceneObject* stickOnLevelComplete = nullptr;
};

}  // namespace kindling
