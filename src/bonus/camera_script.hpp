#pragma once
#include "platform/input/touch.hpp"
#include "platform/math/ray.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Camera;
class SceneObject;

// The world camera's answer to touches: a burst where each of the first two touches meets the
// ground and, with no panel open, a short vibration and the tap flag the workers' trail shows.
class CameraScript : public Component {
 public:
  void OnCreated() override;
  void OnFrame() override;

  Camera* _cam = nullptr;  // the main camera unless set
  int tapMask = Physics::kAllLayers;
  Ray _ray;
  RaycastHit _hit;
  SceneObject* tapParticle = nullptr;
  SceneObject* tapParticle1 = nullptr;
  Touch _touch;
  Touch _touch1;

 private:
  bool Cast(Vec2 screenPoint, float maxDistance);
  void ShowParticle(SceneObject* particle, Vec2 screenPoint);
};

// Taps on the ground speed the workers up: each doubles their speed until `boostTime` after the
// last one, with a burst at the tap, a vibration and the workers' trail.
class TapEffects : public Component {
 public:
  static constexpr float kRayLength = 600.0f;
  static constexpr float kTapFactor = 2.0f;

  void OnCreated() override;
  void OnFrame() override;
  // The tap ladder for scene events: 1.2, 1.4 ... 2.2 on the first six calls.
  void SetBooster();
  void SetBoost();

  Camera* _cam = nullptr;
  int tapMask = Physics::kAllLayers;
  Ray _ray;
  RaycastHit _hit;
  SceneObject* tapParticle = nullptr;
  // When set, each tap takes its own burst from this item of the shared pool instead.
  int tapParticlePool = -1;
  float boostTime = 0.55f;
  int _tapIndex = 0;
};

}  // namespace kindling
