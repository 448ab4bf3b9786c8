#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The match box's drop-in entrance and the tray that slides shut and open on a refill.
class MatchBoxAnimation : public Component {
 public:
  static constexpr float kEntranceWait = 0.5f;
  static constexpr float kTrayOpenZ = 0.8f;

  // The entrance starts when the box does.
  void OnFirstFrame() override;
  void OnFrame() override;

  // Shuts the tray, refills the field's box, opens the tray again.
  void RefillMatchSticks();
  void PlayMatchBoxAnimation();
  void OpenInnerPart();

  SceneObject* startingPosition = nullptr;
  SceneObject* endingPosition = nullptr;
  float delay = 0;
  SceneObject* matchBoxInner = nullptr;
  float reFillDelay = 0;
  bool isRefill = false;
};

}  // namespace kindling
