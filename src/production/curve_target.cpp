/*
 * Moves an object in a straight line at a set speed towards a slot's current position and switches
 * it off on arrival. OnPool has to come first: until it has given a target, a frame does nothing.
 */
#include "production/curve_target.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/aim_point_source.hpp"

namespace kindling {

void CurveTarget::OnCreated() { _startPosition = GetTransform().Position(); }

void CurveTarget::OnFrame() {
  if (!_target) return;
  Transform& self = GetTransform();
  const Vec3 goal = _target->transform.Position();
  const Vec3 to = goal - self.Position();
  const float step = _speed * App::Current().clock.DeltaTime();
  const float distance = to.Length();
  // Taking the goal itself once it is within one step prevents overshooting and keeps a zero
  // distance out of the division.
  self.SetPosition(distance <= step ? goal : self.Position() + to * (step / distance));
  // It stays where it stopped; a stick still chasing it lands there.
  if (Distance(self.Position(), goal) < kArriveDistance) Object().SwitchOff();
}

void CurveTarget::OnPool(float speed, SceneObject* target) {
  if (AimPointSource* source = AimPointSource::Current) {
    if (const SceneObject* from = source->CurveDefaultPosition()) GetTransform().SetPosition(from->transform.Position());
  }
  _speed = speed;
  _target = target;
  Object().SwitchOn();
}

}  // namespace kindling
