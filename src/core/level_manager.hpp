#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Cleans up when a gameplay scene is left: its sequences stop and every running animation is
// removed, so nothing of the old level moves on in the next one.
class LevelManager : public Component {
 public:
  static inline LevelManager* Instance = nullptr;  // the first one created

  void OnCreated() override;
  void OnSwitchedOff() override;
  void OnDestroyed() override;
};

}  // namespace kindling
