#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Light;

// The burning picture's glow on the ground: a warm light under the fire that flickers while the
// finale's spot light is up, and follows it in and out.
class FireFlicker : public Component {
 public:
  void OnCreated() override;
  void OnLateFrame() override;

  const char* DescribedName() const override { return "FireFlicker"; }
  void Describe(nlohmann::json& out) const override;

  float peakIntensity = 3.0f;

 private:
  Light* _light = nullptr;
};

}  // namespace kindling
