#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Keeps its widget off the screen's edges that the device covers (App::safeInsets): the
// widget's anchors shrink by the insets' shares of the screen, so whatever sizeDelta margin it
// has stays on top of them. Needs a RectLayout on the same object.
class SafeArea : public Component {
 public:
  void OnFirstFrame() override { Fit(); }
  void OnLateFrame() override { Fit(); }

  const char* DescribedName() const override { return "SafeArea"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Fit();
};

}  // namespace kindling
