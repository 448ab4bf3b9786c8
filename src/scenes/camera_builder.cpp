/*
 * Puts steering, tilt, tap feedback and the tap boost on the camera object and turns the ground
 * into what taps can hit. The ground's layer and both tap masks come from one constant, so they
 * change together. The gameplay scene builder later looks up the `TapEffects` added here to give
 * it a burst pool.
 */
#include "scenes/camera_builder.hpp"

#include "bonus/cam_control.hpp"
#include "bonus/camera_script.hpp"
#include "bonus/world_camera_controller.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

// Taps count on the ground only.
constexpr int kGroundLayer = 9;

// Comes back switched off, so building the scene shows no burst.
SceneObject& TapBurst(Scene& scene, const char* name) {
  SceneObject& burst = scene.CreateObject(name);
  ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
  particles.duration = 0.3f;
  particles.startLifetime = 0.4f;
  particles.startSize = 0.25f;
  particles.startSpeed = 3.0f;
  particles.emissionCount = 10;
  particles.startColor = Color{1.0f, 1.0f, 0.85f, 1.0f};
  burst.SwitchOff();
  return burst;
}

}  // namespace

void BuildWorldCamera(Scene& scene, SceneObject& pivot, SceneObject& camera, SceneObject& ground) {
  ground.layer = kGroundLayer;
  ground.AddComponent<BoxCollider>().size = {10.0f, 0.02f, 10.0f};  // the plane's own 10 x 10

  camera.AddComponent<WorldCameraController>().camRotator = &pivot;
  CameraScript& feedback = camera.AddComponent<CameraScript>();
  // A mask has one bit per layer: layer 9 gives 1 << 9 = 512.
  feedback.tapMask = 1 << kGroundLayer;
  feedback.tapParticle = &TapBurst(scene, "tapParticle");
  feedback.tapParticle1 = &TapBurst(scene, "tapParticle1");
  // The tilt option: still unless the device reports its tilt.
  camera.AddComponent<CamControl>().centerPoint = &pivot;
  TapEffects& boost = camera.AddComponent<TapEffects>();
  boost.tapMask = 1 << kGroundLayer;
}

}  // namespace kindling
