#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// Spins its object about its own axes by `speed` degrees a second while `_canRotate` is set.
class AutoRotate : public Component {
 public:
  void OnFrame() override;
  void StopRotate() { _canRotate = false; }
  void StartRotate() { _canRotate = true; }

  const char* DescribedName() const override { return "AutoRotate"; }
  void Describe(nlohmann::json& out) const override;

  Vec3 speed{200.0f, 0.0f, 0.0f};
  bool _canRotate = true;
};

}  // namespace kindling
