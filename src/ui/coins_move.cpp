/*
 * A coin grows from nothing at its starting place, and only the end of that tween lets OnFrame
 * steer it. The flight follows the destination's current position and ends within kArriveDistance
 * of it.
 */
#include "ui/coins_move.hpp"

#include "core/vibration_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void CoinsMove::OnCreated() { _startPosition = GetTransform().Position(); }

void CoinsMove::OnSwitchedOn() {
  _moving = false;
  Transform& t = GetTransform();
  App& app = App::Current();
  // A tween left from an earlier showing would go on scaling the coin and could set _moving too
  // early.
  app.tweens.KillTweensOf(t);
  t.SetPosition(_startPosition);
  t.SetLocalScale(Vec3::Zero());
  app.tweens.ScaleTo(t, 1.0f, app.random.Range(0.1f, 0.25f)).SetEase(Ease::OutBounce).OnComplete([this] { _moving = true; });
}

void CoinsMove::OnFrame() {
  if (!_moving || !destination) return;
  Transform& t = GetTransform();
  const Vec3 here = t.Position();
  const Vec3 target = destination->transform.Position();
  const Vec3 toTarget = target - here;
  const float distance = toTarget.Length();
  if (distance > kArriveDistance) {
    // At speed 500 and a frame of 0.02 s the step is 10: with 40 left the coin covers a quarter of
    // the way, with 6 left it is put on the target.
    const float step = moveSpeed * App::Current().clock.DeltaTime();
    // Never past the target, so a fast coin still lands.
    t.SetPosition(step >= distance ? target : here + toTarget * (step / distance));
    return;
  }
  if (vibrationManager::instance) vibrationManager::instance->vibration(kArriveVibrationMs);
  _moving = false;
  Object().SwitchOff();
}

}  // namespace kindling
