#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class BuringStickManager;
class SceneObject;

// A stick picture's fire: at level start every stick of the finished figure is replaced by a
// burnable copy of its colour's template (so nothing is made while it burns); lit, the copies
// catch fire one after another in laying order.
class BurningManager : public Component {
 public:
  static constexpr float kLevelDelaySeconds = 0.05f;
  // The lit item that brings the next-level panel, counted from 0.
  static constexpr int kNextLevelPanelIndex = 10;

  void OnCreated() override { delay = kLevelDelaySeconds; }
  void AssignSticks();
  void PlayFire();
  int LitCount() const { return index; }

  const char* DescribedName() const override { return "BurningManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<SceneObject*> matchSticks;  // each tagged with its colour
  std::vector<BuringStickManager*> allBuringMatchSticks;
  std::vector<ObjectTemplate> placingSticks;  // by colour tag
  float delay = 0.01f;
  int index = 0;

 private:
  Sequence playAnimation();

  std::string _st;
  int _stickIndex = 0;
  SceneObject* _tempBurn = nullptr;
  bool _playing = false;
};

// What the three lit sequences share: the next-level panel at the eleventh item (or the last of
// a smaller figure), the spot light coming up with the first.
void OnItemLit(int index, int count);

}  // namespace kindling
