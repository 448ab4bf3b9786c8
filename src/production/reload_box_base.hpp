#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class FieldCropsScript;
class SceneObject;

// The box the sticks come from. Its sticks show the shapes of the figure's next free slots; a
// worker let go takes one. The kinds differ in how they refill and end.
class ReloadBoxBase : public Component {
 public:
  virtual void HideStick() {}
  virtual void ShowStick() {}
  virtual void AfterLevelComplete() {}
  void ShowMe(bool flag);

  const char* DescribedName() const override { return "ReloadBoxBase"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<SceneObject*> totalSticks;  // in taking order
  int currentIndex = 0;
  SceneObject* goldenEffect = nullptr;

 protected:
  // The active level's figure; null before a level is active.
  static FieldCropsScript* Figure();
  // Gives box stick i the mesh (and, if asked, the local scale) of free slot i, for as many
  // sticks as there are free slots; returns how many were given.
  int CopyNextFreeSlots(bool copyScale);
  int StickCount() const { return static_cast<int>(totalSticks.size()); }
};

}  // namespace kindling
