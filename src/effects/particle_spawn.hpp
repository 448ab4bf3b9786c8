#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class SceneObject;

// The burst over a newly hired worker: `size` copies made at level start at the field's
// hired-worker spot, played in turn, each for 1.5 s.
class ParticleSpawn : public Component {
 public:
  static constexpr float kShownSeconds = 1.5f;
  static constexpr float kOffsetX = 0.24f;
  static constexpr float kOffsetY = 0.612f;

  void Initialize();
  void OnFrame() override;
  void PlayCurrentParticle();

  const char* DescribedName() const override { return "ParticleSpawn"; }
  void Describe(nlohmann::json& out) const override;

  ObjectTemplate particleObject;
  SceneObject* spawnPosition = nullptr;
  int size = 3;
  int index = 0;
  int index2 = 0;
  bool istrue = false;
};

}  // namespace kindling
