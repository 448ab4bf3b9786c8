/*
 * Turns new presses into rays against the colliders in `tapMask` and answers what they hit.
 * CameraScript and TapEffects share the two file-local helpers, one for the cast and one for the
 * burst, but keep their own camera, ray and last hit. Both raise the tap flag in GameManager; of
 * the two, TapEffects lowers it again, through a delayed call that each new tap restarts.
 */
#include "bonus/camera_script.hpp"

#include <optional>

#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "core/vibration_manager.hpp"
#include "effects/object_pooler.hpp"
#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

constexpr int kCameraVibration = 5;

// Falls back to the scene's main camera when none is given. With no camera at all `ray` stays as
// it was; on a miss it has already been overwritten.
std::optional<RaycastHit> CastFrom(Camera* camera, Vec2 screenPoint, float maxDistance, int mask, Ray& ray) {
  App& app = App::Current();
  if (!camera) camera = Camera::Main(app.scenes);
  if (!camera) return std::nullopt;
  ray = camera->ScreenPointToRay(screenPoint, app.screenSize);
  return app.physics.Raycast(ray, maxDistance, mask, false);
}

// The object is switched on and moved before its system plays, so that the burst starts at the new
// point.
void Burst(SceneObject* particle, Vec3 at) {
  if (!particle) return;
  particle->SwitchOn();
  particle->transform.SetPosition(at);
  if (auto* system = particle->GetComponent<ParticleSystem>()) system->Play();
}

}  // namespace

void CameraScript::OnCreated() {
  if (!_cam) _cam = Object().GetComponent<Camera>();
}

bool CameraScript::Cast(Vec2 screenPoint, float maxDistance) {
  std::optional<RaycastHit> hit = CastFrom(_cam, screenPoint, maxDistance, tapMask, _ray);
  // A miss keeps the previous hit, so `_hit` belongs to this cast only when the result is true.
  if (hit) _hit = *hit;
  return hit.has_value();
}

void CameraScript::ShowParticle(SceneObject* particle, Vec2 screenPoint) {
  const bool hit = Cast(screenPoint, Physics::kNoLimit);
  if (!particle) return;
  // On a miss the particle is still switched on, but neither moved nor played.
  particle->SwitchOn();
  if (hit) Burst(particle, _hit.point);
}

void CameraScript::OnFrame() {
  const Input& input = App::Current().input;
  const int touches = input.TouchCount();
  if (touches == 1 || touches == 2) {
    _touch = input.GetTouch(0);
    if (touches == 2) _touch1 = input.GetTouch(1);
    if (input.PressBegan(0)) ShowParticle(tapParticle, _touch.position);
    if (touches == 2 && input.PressBegan(1)) ShowParticle(tapParticle1, _touch1.position);
  }
  // The bursts above play even while a panel is open. From here on a new first press is needed,
  // and three or more touches are accepted too.
  if (!input.PressBegan(0) || touches == 0) return;
  if (GamePlayGui::instance && !GamePlayGui::instance->IsStackEmpty()) return;
  if (!Cast(input.GetTouch(0).position, Physics::kNoLimit)) return;
  if (SoundManager::instance) SoundManager::instance->PlayVibration(kCameraVibration);
  if (GameManager::Instance) GameManager::Instance->SetIsTap(true);
}

void TapEffects::OnCreated() {
  if (!_cam) _cam = Object().GetComponent<Camera>();
}

void TapEffects::OnFrame() {
  const Input& input = App::Current().input;
  if (input.TouchCount() == 0 || !input.PressBegan(0)) return;
  std::optional<RaycastHit> hit = CastFrom(_cam, input.GetTouch(0).position, kRayLength, tapMask, _ray);
  if (!hit) return;
  _hit = *hit;
  SceneObject* burst = tapParticle;
  if (tapParticlePool >= 0 && ObjectPooler::SharedInstance) burst = ObjectPooler::SharedInstance->GetPooledObject(tapParticlePool);
  Burst(burst, _hit.point);
  if (SoundManager::instance) SoundManager::instance->PlayVibration(kCameraVibration);
  GameManager* gm = GameManager::Instance;
  if (gm) gm->SetBooster(kTapFactor);
  // Dropping the pending call lets each tap extend the boost: with a `boostTime` of 0.55, taps at
  // 0 s and 0.4 s end it at 0.95 s, not at 0.55 s.
  CancelCall("SetBoost");
  CallLater("SetBoost", boostTime, [this] { SetBoost(); });
  if (gm) gm->SetIsTap(true);
  if (vibrationManager::instance) vibrationManager::instance->vibration(2.0f, HapticImpact::Light);
}

void TapEffects::SetBoost() {
  if (GameManager* gm = GameManager::Instance) {
    gm->SetBooster(1.0f);
    gm->SetIsTap(false);
  }
}

void TapEffects::SetBooster() {
  static constexpr float kLadder[] = {1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f};
  // The index advances before the range check, so the seventh call gets step 6 and leaves the
  // factor alone.
  const int step = _tapIndex++;
  if (step < 0 || step >= 6) return;
  if (GameManager* gm = GameManager::Instance) gm->SetBooster(kLadder[step]);
}

}  // namespace kindling
