#pragma once
#include <string_view>
#include <vector>

#include "platform/anim/animation_event_listener.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class SceneObject;

// Footprints of a walking character: four marks under "FootStepParent", placed in turn at the
// foot that the walk clip names, so at most four of one character show at once.
class FootSteps : public Component, public AnimationEventListener {
 public:
  static constexpr int kMarks = 4;
  static constexpr int kMaskLayer = 8;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnAnimationEvent(std::string_view name) override;

  void PlaceFoot1();
  void PlaceFoot2();

  ObjectTemplate footObject;      // with the template
  SceneObject* Foot1 = nullptr;   // with the template
  SceneObject* Foot2 = nullptr;   // with the template
  std::vector<SceneObject*> listOfFootEffects;
  int index = 0;

 private:
  void Place(const SceneObject* foot);
};

}  // namespace kindling
