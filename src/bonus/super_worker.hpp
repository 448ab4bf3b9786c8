#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class MatchScript;
class MeshRenderer;
class SceneObject;

enum class WorkerState { Forward = 0, Backward = 1, None = 2 };

// The strong character of the super worker reward: walks to the landing point, throws sticks
// into the figure's next free slots one per throw, then walks back and goes.
class SuperWorker : public Component {
 public:
  static constexpr float kArriveDistance = 0.2f;
  // One throw: the stick shows in the hand, leaves it, then the next is taken from the back.
  static constexpr float kShowToReleaseSeconds = 0.35f;
  static constexpr float kReleaseToNextSeconds = 0.35f;

  void OnCreated() override;
  void OnFrame() override;

  void OnMove(Vec3 fallTarget);
  void StartFire();
  void Go();
  bool PathCompleted(Vec3 target) const;
  void ShowStick();
  void ReleaseStick();
  void workingAction();

  const char* DescribedName() const override { return "SuperWorker"; }
  void Describe(nlohmann::json& out) const override;

  WorkerState workerState = WorkerState::None;
  std::vector<SceneObject*> sticksInBack;
  SceneObject* stickForAttack = nullptr;
  float speed = 10.0f;
  int StickCounter = 0;

 private:
  Sequence Throwing();

  MeshRenderer* _attackStickMesh = nullptr;
  MatchScript* _currentStick = nullptr;
  int _currentStickCount = 0;
  Vec3 _startPosition{};
  Vec3 _target{};
  bool _firing = false;
};

}  // namespace kindling
