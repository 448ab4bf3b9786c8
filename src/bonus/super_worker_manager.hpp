#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "production/aim_point_source.hpp"

namespace kindling {

class CurveTarget;
class MatchScript;
class SceneObject;
class SuperWorker;

// The super worker's stick pool and aim points. The scene builder makes the pool; a level's
// activation prepares it (only while bonus_super is 1) and the reward sends the worker.
class SuperWorkerManager : public Component, public AimPointSource {
 public:
  static inline SuperWorkerManager* Instance = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

  void Initialize();
  // The reward: the worker walks to the landing point; the offer's panel closes.
  void SpawnSuperWorker();
  // The next pooled stick that is not in flight, in turn; none while every one flies, so a
  // stick on its way is never sent off again before it has laid its slot.
  MatchScript* GetStick();
  CurveTarget* GetCurve() override;
  const SceneObject* CurveDefaultPosition() const override { return curveDefaultPosition; }
  bool IsReady() const { return _initialized; }

  const char* DescribedName() const override { return "SuperWorkerManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<MatchScript*> bulletList;
  std::vector<CurveTarget*> curveList;
  SuperWorker* superWorker = nullptr;
  SceneObject* falPosition = nullptr;
  SceneObject* curveDefaultPosition = nullptr;

 private:
  std::size_t _counter = 0;
  std::size_t _curveCounter = 0;
  bool _initialized = false;
};

}  // namespace kindling
