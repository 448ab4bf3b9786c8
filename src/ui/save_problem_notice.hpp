#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Tells the player, in one line on the gameplay screen, that progress is not being kept: the
// store could only be read, or its newest save failed. The line goes again once a save works.
class SaveProblemNotice : public Component {
 public:
  static constexpr const char* kText = "Progress cannot be saved";

  SceneObject* notice = nullptr;  // the line, on while there is a problem

  void OnFrame() override;
  bool Shown() const { return _shown; }

  const char* DescribedName() const override { return "SaveProblemNotice"; }
  void Describe(nlohmann::json& out) const override;

 private:
  bool _shown = false;
};

}  // namespace kindling
