/*
 * Walks an object through a list of waypoints, spending each frame's travel distance on as many
 * points as it covers. SetPath() starts again from the first child.
 */
#include "platform/path/path_follower.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void PathFollower::SetPath(SceneObject& path) {
  points.assign(path.Children().begin(), path.Children().end());
  next = 0;
}

void PathFollower::OnFrame() {
  if (IsAtEnd()) return;
  Transform& self = GetTransform();
  float step = speed * App::Current().clock.DeltaTime();
  Vec3 at = self.Position();
  // Corners are cut only by what is left of this frame's step.
  while (next < points.size()) {
    const Vec3 target = points[next]->transform.Position();
    const Vec3 toTarget = target - at;
    const float distance = toTarget.Length();
    if (distance > step) {
      at = at + toTarget * (step / distance);
      break;
    }
    at = target;
    // With a step of 6 and points 2 and then 3 units on, both are passed and 1 unit goes into the
    // next leg.
    step -= distance;
    ++next;
  }
  self.SetPosition(at);
  if (IsAtEnd() && switchOffAtEnd) Object().SwitchOff();
}

}  // namespace kindling
