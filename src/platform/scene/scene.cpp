#include "platform/scene/scene.hpp"

#include <algorithm>

namespace kindling {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() { Unload(); }

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent) {
  _objects.push_back(std::make_unique<SceneObject>(*this, std::move(objectName)));
  SceneObject& object = *_objects.back();
  if (parent) {
    if (&parent->GetScene() == this) {
      object._parent = parent;
      parent->_children.push_back(&object);
    } else {
      object.SetParent(parent);
    }
  }
  object._scene->_pendingAwake.push_back(&object);
  return object;
}

void Scene::Awaken(SceneObject& root) {
  // Mark the whole tree first so callbacks see their siblings as part of the scene.
  std::vector<SceneObject*> order;
  order.push_back(&root);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SceneObject* o = order[i];
    if (o->_awake) continue;
    o->_awake = true;
    for (SceneObject* child : o->_children) order.push_back(child);
  }
  for (SceneObject* o : order) {
    for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->Refresh();
  }
}

void Scene::AwakenPending() {
  while (!_pendingAwake.empty()) {
    std::vector<SceneObject*> pending;
    pending.swap(_pendingAwake);
    for (SceneObject* o : pending) {
      if (o->_awake || &o->GetScene() != this) continue;
      SceneObject* root = o;
      while (root->_parent && !root->_parent->_awake) root = root->_parent;
      if (root->_parent == nullptr || root->_parent->_awake) Awaken(*root);
    }
  }
}

void Scene::Destroy(SceneObject& object) {
  if (object._destroyed) return;
  object.MarkDestroyed();
  object.RefreshTree();  // switched off at once
  _pendingDestroy.push_back(&object);
}

void Destroy(SceneObject& object) { object.GetScene().Destroy(object); }

void Scene::RunPhysicsStep() {
  ForEachActive([](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFrame() {
  // Every first frame of this frame runs before any OnFrame; components that arrive during
  // the frame start on the next one.
  const std::size_t count = _components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _components[i];
    if (c && c->IsActive() && !c->_firstFrameDone) {
      c->_firstFrameDone = true;
      c->OnFirstFrame();
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _components[i];
    if (c && c->IsActive() && c->_firstFrameDone) c->OnFrame();
  }
}

void Scene::RunLateFrame() {
  ForEachActive([](Component& c) {
    if (c._firstFrameDone) c.OnLateFrame();
  });
}

void Scene::FlushDestroyed() {
  while (!_pendingDestroy.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(_pendingDestroy);
    for (SceneObject* root : batch) {
      std::vector<SceneObject*> tree{root};
      for (std::size_t i = 0; i < tree.size(); ++i) {
        for (SceneObject* child : tree[i]->_children) tree.push_back(child);
      }
      for (SceneObject* o : tree) {
        for (auto& c : o->_components) {
          if (c->_created && !c->_destroyDelivered) {
            c->_destroyDelivered = true;
            c->OnDestroyed();
          }
          c->Untrack();
          Unregister(*c);
        }
        o->Untrack();
      }
      if (root->_parent) {
        std::erase(root->_parent->_children, root);
        root->_parent = nullptr;
      }
    }
  }
  if (_hasUnregistered) {
    std::erase(_components, nullptr);
    _hasUnregistered = false;
  }
}

void Scene::Unregister(Component& component) {
  auto it = std::find(_components.begin(), _components.end(), &component);
  if (it != _components.end()) {
    *it = nullptr;
    _hasUnregistered = true;
  }
}

void Scene::Unload() {
  for (Component* c : _components) {
    if (!c) continue;
    if (c->_live) {
      c->_live = false;
      c->StopAllSequences();
      c->OnSwitchedOff();
    }
  }
  for (Component* c : _components) {
    if (c && c->_created && !c->_destroyDelivered) {
      c->_destroyDelivered = true;
      c->OnDestroyed();
    }
  }
  _components.clear();
  _pendingAwake.clear();
  _pendingDestroy.clear();
  // Children before parents does not matter: objects only hold raw pointers to each other.
  _objects.clear();
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : _objects) {
    if (!o->_parent && !o->_destroyed) roots.push_back(o.get());
  }
  return roots;
}

SceneObject* Scene::Find(std::string_view objectName, bool includeSwitchedOff) const {
  for (const auto& o : _objects) {
    if (o->name == objectName && !o->_destroyed && (includeSwitchedOff || o->IsOnInScene())) return o.get();
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view objectTag) const {
  for (const auto& o : _objects) {
    if (o->tag == objectTag && o->IsOnInScene()) return o.get();
  }
  return nullptr;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& root) {
  std::vector<SceneObject*> tree{&root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (SceneObject* child : tree[i]->_children) tree.push_back(child);
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->_components) Unregister(*c);
    std::erase(_pendingAwake, o);
    std::erase(_pendingDestroy, o);
  }
  std::unique_ptr<SceneObject> owned;
  std::vector<std::unique_ptr<SceneObject>> moved;
  for (auto& slot : _objects) {
    if (slot && std::find(tree.begin(), tree.end(), slot.get()) != tree.end()) moved.push_back(std::move(slot));
  }
  std::erase(_objects, nullptr);
  // Keep the subtree's objects together: the root first, the rest attached to it for the move.
  for (auto& m : moved) {
    if (m.get() == &root) owned = std::move(m);
  }
  for (auto& m : moved) {
    if (m) owned->_carried.push_back(std::move(m));
  }
  return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> root) {
  std::vector<std::unique_ptr<SceneObject>> all;
  all.push_back(std::move(root));
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (auto& carried : all[i]->_carried) all.push_back(std::move(carried));
    all[i]->_carried.clear();
  }
  for (auto& o : all) {
    o->_scene = this;
    for (auto& c : o->_components) Register(*c);
    if (!o->_awake) _pendingAwake.push_back(o.get());
    if (o->_destroyed) _pendingDestroy.push_back(o.get());
    _objects.push_back(std::move(o));
  }
}

}  // namespace kindling
