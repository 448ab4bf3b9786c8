#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Animator;
class DissolveControl;
class ParticleSystem;
class SceneObject;

// The burn of one burnable stick: once lit, passes of `printTime` seconds move the burn front
// (`movingFrame`, which carries the flame) from one end of the stick to the other and dissolve
// the stick behind it, one step per physics step.
class PrinterController : public Component {
 public:
  static constexpr const char* kBurnParameter = "PlayBurnAnimation";

  void OnCreated() override;
  void OnPhysicsStep() override;
  // Lights it: wait `waitTimeAfterErasing`, then run passes.
  void doLoop();
  bool IsLit() const { return _phase != Phase::Unlit; }

  const char* DescribedName() const override { return "PrinterController"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* movingFrame = nullptr;
  DissolveControl* printDissolveControl = nullptr;
  float printTime = 1.5f;
  float waitTimeAfterErasing = 0.0f;
  float printSpeed = 0.0f;
  SceneObject* targetMax = nullptr;
  SceneObject* targetMin = nullptr;
  double timePrintStarted = 0.0;
  float progress = 0.0f;
  Vec3 movementVector;
  float movementRangeMag = 0.0f;
  Animator* animator = nullptr;
  SceneObject* burnStick = nullptr;
  SceneObject* burningParticle = nullptr;
  ParticleSystem* ps = nullptr;
  float particleProgress = 1.0f;
  float particleProgress1 = 0.8f;

 private:
  enum class Phase { Unlit, Waiting, Passing, Burnt };
  void Step(float stepSeconds);
  void PlaceFront();

  Phase _phase = Phase::Unlit;
  double _waitUntil = 0.0;
};

// One burnable stick: its burn and its flame.
class BuringStickManager : public Component {
 public:
  void StartBurningSticks();

  PrinterController* printerControllerManager = nullptr;
  SceneObject* burnParticle = nullptr;
};

}  // namespace kindling
