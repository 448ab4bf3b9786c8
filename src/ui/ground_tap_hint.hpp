#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Tells a new player once that a tap on the ground speeds the crew up: the bubble comes after
// `delaySeconds` of play with no panel open, steps aside while one is (or while the hint it
// shares its place with shows), and goes for good with the first ground tap. Once shown it
// keeps its place for `holdSeconds` of play (Holding()): the other hint waits its turn.
class GroundTapHint : public Component {
 public:
  static constexpr const char* kName = "GroundTap";

  void OnFirstFrame() override;
  void OnLateFrame() override;

  // Shown and not yet shown for its time: another hint wanting the place waits.
  bool Holding() const;

  const char* DescribedName() const override { return "GroundTapHint"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* bubble = nullptr;
  SceneObject* waitWhileShown = nullptr;
  float delaySeconds = 8.0f;
  float holdSeconds = 6.0f;

 private:
  bool _done = false;
  float _waited = 0.0f;
  float _shownFor = 0.0f;  // this showing, in play time
};

}  // namespace kindling
