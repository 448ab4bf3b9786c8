/*
 * Links scene objects into a tree and carries on/off changes through it to their components. A
 * change of flag or parent ends in RefreshTree, which refreshes an object's own components before
 * those of its children. Parent and child links are plain pointers that SetParent changes
 * together, while components are owned by their object.
 */
#include "platform/scene/scene_object.hpp"

#include <algorithm>

#include "platform/scene/scene.hpp"

namespace kindling {

SceneObject::SceneObject(Scene& scene, std::string objectName) : name(std::move(objectName)), _scene(&scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsOnInScene() const {
  for (const SceneObject* o = this; o; o = o->_parent) {
    // One ancestor that is off or destroyed is enough to answer false, whatever this object's own
    // flag says.
    if (!o->_on || o->_destroyed) return false;
  }
  return true;
}

void SceneObject::SetOn(bool on) {
  if (_on == on) return;
  _on = on;
  RefreshTree();
}

void SceneObject::RefreshTree() {
  if (!_awake) return;
  // Callbacks may switch things again; each Refresh reads the state as it is then.
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->Refresh();
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshTree();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == _parent) return;
  for (SceneObject* p = parent; p; p = p->_parent) {
    if (p == this) return;  // would make a cycle
  }
  // Read while the old parent is still linked, because world values are composed through the
  // parent chain.
  Vec3 worldPosition = transform.Position();
  Quat worldRotation = transform.Rotation();
  if (_parent) std::erase(_parent->_children, this);
  if (parent && &parent->GetScene() != _scene) {
    parent->GetScene().Adopt(_scene->Release(*this));
  }
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  transform.ParentChanged();
  // Needs the new parent and the moved mark in place, as these setters convert through the new
  // chain. World scale is not kept.
  if (keepWorldPosition) {
    transform.SetPosition(worldPosition);
    transform.SetRotation(worldRotation);
  }
  RefreshTree();
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (SceneObject* child : _children) {
    if (child->name == childName && !child->_destroyed) return child;
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view descendantName) {
  if (name == descendantName && !_destroyed) return this;
  for (SceneObject* child : _children) {
    if (SceneObject* found = child->FindDescendant(descendantName)) return found;
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before Register and Refresh, so both are handed a component that has its object.
  c._object = this;
  _components.push_back(std::move(component));
  _scene->Register(c);
  if (_awake) c.Refresh();
}

void SceneObject::MarkDestroyed() {
  _destroyed = true;
  for (SceneObject* child : _children) child->MarkDestroyed();
}

}  // namespace kindling
