/*
 * Makes object trees from templates: the build function fills in a new root first, so waking
 * callbacks find the tree complete.
 */
#include "platform/scene/object_template.hpp"

namespace kindling {

SceneObject& Copy(const ObjectTemplate& from, SceneObject& parent) {
  Scene& scene = parent.GetScene();
  SceneObject& root = scene.CreateObject(from.name, &parent);
  if (from.build) from.build(root);
  // Under a sleeping parent the copy stays asleep and wakes with it.
  if (parent.IsAwake()) scene.Awaken(root);
  return root;
}

SceneObject& Copy(const ObjectTemplate& from, Scene& scene, Vec3 position, Quat rotation) {
  SceneObject& root = scene.CreateObject(from.name);
  root.transform.SetLocalPosition(position);
  root.transform.SetLocalRotation(rotation);
  if (from.build) from.build(root);
  scene.Awaken(root);
  return root;
}

}  // namespace kindling
