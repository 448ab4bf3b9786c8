#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class ActiveParticleAfterSomeTime;
class BombController;
class PathFollower;
class SceneObject;

// A rocket picture's fire: at level start every rocket gets a copy of a flight path (made once,
// so nothing is made during the salvo); lit, the rockets take off one every `delay` seconds,
// each with its launch flame and, at the top of its flight, its burst.
class RocketManager : public Component {
 public:
  // Path copies and their bursts; called by the level's field at start, once.
  void Prepare(float rocketFireDelay);
  void PlayFireWork();

  const char* DescribedName() const override { return "RocketManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<PathFollower*> rocketPaths;  // one per rocket, disabled until launch
  std::vector<ActiveParticleAfterSomeTime*> rocketParticle;
  std::vector<SceneObject*> rocketFireParticle;
  std::vector<ObjectTemplate> paths;
  int _pathsIndex = 0;
  SceneObject* pathsParent = nullptr;
  float delay = 0.1f;
  float fireDelay = 0.1f;
  int launched = 0;
  // The salvo's bomb: shown and its fuse lit as the first rocket goes.
  BombController* bomb = nullptr;

 private:
  Sequence Launch();
  Sequence Flames();
  bool _playing = false;
};

}  // namespace kindling
