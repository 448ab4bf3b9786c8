#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// A pulse without end from its first frame: to `scaleUpVal` over 0.5 s, to `scaleDownVal` over
// 0.5 s, again and again; never while motion is reduced.
class ScaleUpDown : public Component {
 public:
  static constexpr float kHalfSeconds = 0.5f;

  void OnFirstFrame() override;

  const char* DescribedName() const override { return "ScaleUpDown"; }
  void Describe(nlohmann::json& out) const override;

  Vec3 scaleUpVal = Vec3::One();
  Vec3 scaleDownVal = Vec3::One();

 private:
  void ScaleUp();
  void ScaleDown();
};

}  // namespace kindling
