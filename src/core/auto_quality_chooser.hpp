#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

// The graphics quality step the renderer draws at, 0 (lowest) to kHighest. App-wide; the
// low-memory guard lowers it one step at a time.
class AutoQualityChooser : public Component, public SharedInstance<AutoQualityChooser> {
 public:
  static constexpr int kHighest = 2;

  void OnCreated() override { ClaimInstance(*this); }
  void OnDestroyed() override { ReleaseInstance(*this); }

  void LowerQuality() {
    if (qualityLevel > 0) --qualityLevel;
  }

  const char* DescribedName() const override { return "AutoQualityChooser"; }
  void Describe(nlohmann::json& out) const override;

  int qualityLevel = kHighest;
};

}  // namespace kindling
