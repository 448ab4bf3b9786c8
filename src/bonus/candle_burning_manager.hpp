#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class SceneObject;

// A candle picture's fire: the candles are lit one every `delay` seconds in their order; each
// candle's first child is its flame.
class CandleBurningManager : public Component {
 public:
  void PlayFireOnCandles();

  const char* DescribedName() const override { return "CandleBurningManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<SceneObject*> totalCandlesFire;
  float delay = 0.05f;
  int index = 0;

 private:
  Sequence BurnCandles();
  bool _playing = false;
};

// Gives every candle its flame, as the candle's first child, switched off until lit.
class CandleFireParticleManager : public Component {
 public:
  void OnCreated() override;

  std::vector<SceneObject*> fireObject;
  ObjectTemplate flame;
};

}  // namespace kindling
