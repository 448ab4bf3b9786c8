#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// A trigger that catches launched rockets: anything tagged "FireRocket" entering it goes off.
class DestroyRocket : public Component {
 public:
  static constexpr const char* kRocketTag = "FireRocket";

  void OnContact(SceneObject& other) override;
};

}  // namespace kindling
