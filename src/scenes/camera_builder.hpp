#pragma once

namespace kindling {

class Scene;
class SceneObject;

// The world camera's behaviour: its steering under `pivot`, the tap feedback and the tap boost
// on `ground`, which becomes what taps hit.
void BuildWorldCamera(Scene& scene, SceneObject& pivot, SceneObject& camera, SceneObject& ground);

}  // namespace kindling
