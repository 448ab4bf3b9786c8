/*
 * Takes scene objects from creation through waking, per-frame callbacks and destruction to the
 * final unload. New objects queue until Awaken marks their tree awake and refreshes its
 * components; live components that are not sleeping then sit in the callback lists the Run methods
 * walk. Destroy only switches an object off and queues it; FlushDestroyed delivers OnDestroyed
 * later, and the memory stays until Unload. Callbacks may change the scene during a walk, so
 * removing a component leaves a null hole and walks go by index. FlushDestroyed closes the holes,
 * so it belongs outside those walks.
 */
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
  // Goes through the object's own scene, as SetParent may have moved it to the parent's. A second
  // entry in the queue does no harm: AwakenPending skips objects already awake.
  object._scene->_pendingAwake.push_back(&object);
  return object;
}

void Scene::Awaken(SceneObject& root) {
  // Mark the whole tree first so callbacks see their siblings as part of the scene. The tree
  // goes on the kept stack; a callback that wakes another tree works above it and takes its
  // part off again before this one goes on.
  const std::size_t first = _awakening.size();
  _awakening.push_back(&root);
  for (std::size_t i = first; i < _awakening.size(); ++i) {
    SceneObject* o = _awakening[i];
    // A subtree that is already awake is not walked again, though its top still gets a Refresh
    // below.
    if (o->_awake) continue;
    o->_awake = true;
    for (SceneObject* child : o->_children) _awakening.push_back(child);
  }
  const std::size_t end = _awakening.size();
  for (std::size_t k = first; k < end; ++k) {
    // Read by index each time: a wake inside a callback can grow _awakening and move its buffer.
    SceneObject* o = _awakening[k];
    for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->Refresh();
  }
  _awakening.resize(first);
}

void Scene::AwakenPending() {
  // Callbacks run by a wake can create more objects, so batches are taken until the queue stays
  // empty.
  while (!_pendingAwake.empty()) {
    // The spare's buffer takes what is woken meanwhile; a wake inside this one finds it gone
    // and starts an empty one.
    RecycledVector<SceneObject*> pending = std::move(_pendingSpare);
    pending.clear();
    pending.swap(_pendingAwake);
    for (SceneObject* o : pending) {
      if (o->_awake || &o->GetScene() != this) continue;
      // Waking starts at the topmost sleeping ancestor. With A awake, B asleep under it and C
      // asleep under B, an entry for C climbs to B and wakes both; B's own entry is then skipped.
      SceneObject* root = o;
      while (root->_parent && !root->_parent->_awake) root = root->_parent;
      if (root->_parent == nullptr || root->_parent->_awake) Awaken(*root);
    }
    pending.clear();
    _pendingSpare = std::move(pending);
  }
}

void Scene::Destroy(SceneObject& object) {
  if (object._destroyed) return;
  object.MarkDestroyed();
  object.RefreshTree();  // switched off at once
  _pendingDestroy.push_back(&object);
}

void Destroy(SceneObject& object) { object.GetScene().Destroy(object); }

// Kinds are compared by address, as KindOf returns the same static object for a type. The first
// ask tests every component, while later ones only search _kinds. Each Kind has its own
// allocation, so a returned list stays put when _kinds grows.
const RecycledVector<Component*>& Scene::KindMembers(const ComponentKind& kind) {
  for (const auto& k : _kinds) {
    if (k->kind == &kind) return k->members;
  }
  auto& added = *_kinds.emplace_back(std::make_unique<Kind>(Kind{&kind, {}}));
  for (Component* c : _components) {
    if (c && kind.isA(*c)) added.members.push_back(c);
  }
  return added.members;
}

void Scene::Register(Component& component) {
  _components.push_back(&component);
  for (const auto& k : _kinds) {
    if (k->kind->isA(component)) k->members.push_back(&component);
  }
  // A component moved here by Adopt can already be live, so it rejoins the lists at once, and
  // waits for its first frame if it has not had one.
  if (component._live) {
    Enlist(component);
    if (!component._firstFrameDone) AwaitFirstFrame(component);
  }
}

void Scene::Enlist(Component& component) {
  if (component._sleepingFrames) return;
  for (Component::Callback callback : {Component::kPhysicsStep, Component::kFrame, Component::kLateFrame}) {
    const int list = Component::ListOf(callback);
    // A slot of 0 or more means it is already listed; a second entry would have it called twice a
    // frame.
    if (!component.Uses(callback) || component._listSlots[list] >= 0) continue;
    component._listSlots[list] = static_cast<int>(_callbackLists[list].size());
    _callbackLists[list].push_back(&component);
  }
}

void Scene::Delist(Component& component) {
  for (int list = 0; list < Component::kCallbackLists; ++list) {
    int& slot = component._listSlots[list];
    if (slot < 0) continue;
    // Nulled, not erased: a walk in progress keeps its place and the slots stored in other
    // components stay right until CompactLists.
    _callbackLists[list][static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    _listsHaveHoles = true;
  }
}

std::size_t Scene::FrameListLength() const {
  const RecycledVector<Component*>& users = _callbackLists[Component::ListOf(Component::kFrame)];
  return static_cast<std::size_t>(std::count_if(users.begin(), users.end(), [](const Component* c) { return c != nullptr; }));
}

void Scene::CompactLists() {
  if (!_listsHaveHoles) return;
  for (int list = 0; list < Component::kCallbackLists; ++list) {
    RecycledVector<Component*>& users = _callbackLists[list];
    std::size_t kept = 0;
    for (Component* c : users) {
      if (!c) continue;
      // Survivors move down in order and their slots follow: from [A, null, B], B goes from slot 2
      // to slot 1 and the list shrinks to two.
      c->_listSlots[list] = static_cast<int>(kept);
      users[kept++] = c;
    }
    users.resize(kept);
  }
  _listsHaveHoles = false;
}

template <class Call>
void Scene::RunCallback(Component::Callback callback, bool afterFirstFrame, Call call) {
  const int list = Component::ListOf(callback);
  RecycledVector<Component*>& users = _callbackLists[list];
  // Components listed during the walk wait for the next one.
  const std::size_t count = users.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = users[i];
    if (!c || (afterFirstFrame && !c->_firstFrameDone)) continue;
    call(*c);
    // The base callback sets the unused bit while it runs, so this is known only after the call.
    // The slot is checked too, because the call may have delisted the component or listed it again
    // further on, and then entry i is no longer its own.
    if (!c->Uses(callback) && c->_listSlots[list] == static_cast<int>(i)) {
      users[i] = nullptr;
      c->_listSlots[list] = -1;
      _listsHaveHoles = true;
    }
  }
}

void Scene::RunPhysicsStep() {
  // Passing false lets physics steps reach live components that have not had their first frame
  // yet.
  RunCallback(Component::kPhysicsStep, false, [](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFrame() {
  // Every first frame of this frame runs before any OnFrame; components that arrive during
  // the frame start on the next one.
  const std::size_t waiting = _awaitingFirstFrame.size();
  for (std::size_t i = 0; i < waiting; ++i) {
    Component* c = _awaitingFirstFrame[i];
    // A component can be queued more than once by switching off and on; the flag, set before the
    // call, lets only one entry through.
    if (c && c->_live && !c->_firstFrameDone) {
      c->_firstFrameDone = true;
      c->OnFirstFrame();
    }
  }
  // Those not live yet wait for their next switch-on, which lists them again.
  _awaitingFirstFrame.erase(_awaitingFirstFrame.begin(), _awaitingFirstFrame.begin() + static_cast<std::ptrdiff_t>(waiting));
  // Components that went live during the first frames are already in this list, so the flag test
  // in RunCallback is what holds them back until the next frame.
  RunCallback(Component::kFrame, true, [](Component& c) { c.OnFrame(); });
}

void Scene::RunLateFrame() {
  RunCallback(Component::kLateFrame, true, [](Component& c) { c.OnLateFrame(); });
}

void Scene::FlushDestroyed() {
  // OnDestroyed may destroy further objects; they form the next batch and are finished in this
  // same flush.
  while (!_pendingDestroy.empty()) {
    RecycledVector<SceneObject*> batch = std::move(_destroyingSpare);
    batch.clear();
    batch.swap(_pendingDestroy);
    for (SceneObject* root : batch) {
      // On the kept stack, as in Awaken.
      const std::size_t first = _finishing.size();
      _finishing.push_back(root);
      for (std::size_t i = first; i < _finishing.size(); ++i) {
        for (SceneObject* child : _finishing[i]->_children) _finishing.push_back(child);
      }
      const std::size_t end = _finishing.size();
      for (std::size_t k = first; k < end; ++k) {
        SceneObject* o = _finishing[k];
        for (auto& c : o->_components) {
          // A component that never got OnCreated gets no OnDestroyed either.
          if (c->_created && !c->_destroyDelivered) {
            c->_destroyDelivered = true;
            c->OnDestroyed();
          }
          c->Untrack();
          Unregister(*c);
        }
        o->Untrack();
      }
      _finishing.resize(first);
      // Only the root is unlinked, so its subtree stays whole below it. The objects themselves
      // stay in _objects until Unload.
      if (root->_parent) {
        std::erase(root->_parent->_children, root);
        root->_parent = nullptr;
        root->transform.ParentChanged();
      }
    }
    batch.clear();
    _destroyingSpare = std::move(batch);
  }
  if (_hasUnregistered) {
    std::erase(_components, nullptr);
    for (const auto& k : _kinds) std::erase(k->members, nullptr);
    _hasUnregistered = false;
  }
  CompactLists();
}

void Scene::Unregister(Component& component) {
  Delist(component);
  // Replaces every match, as a component may be queued twice, and keeps the length so that
  // RunFrame's walk and its later erase still fit.
  std::replace(_awaitingFirstFrame.begin(), _awaitingFirstFrame.end(), &component, static_cast<Component*>(nullptr));
  auto it = std::find(_components.begin(), _components.end(), &component);
  if (it != _components.end()) {
    *it = nullptr;
    _hasUnregistered = true;
  }
  for (const auto& k : _kinds) {
    if (!k->kind->isA(component)) continue;
    if (auto m = std::find(k->members.begin(), k->members.end(), &component); m != k->members.end()) *m = nullptr;
  }
}

void Scene::Unload() {
  // By index: a callback may still add objects while the scene goes.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    if (c && c->_live) {
      c->_live = false;
      Delist(*c);
      c->StopAllSequences();
      c->OnSwitchedOff();
    }
  }
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    if (c && c->_created && !c->_destroyDelivered) {
      c->_destroyDelivered = true;
      c->OnDestroyed();
    }
  }
  // These lists hold raw pointers, so they are emptied before the objects are freed.
  _components.clear();
  _kinds.clear();
  for (auto& list : _callbackLists) list.clear();
  _awaitingFirstFrame.clear();
  _pendingAwake.clear();
  _pendingDestroy.clear();
  // Children before parents does not matter: objects only hold raw pointers to each other.
  _objects.clear();
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : _objects) {
    // Finished objects have lost their parent but remain in _objects, so without the _destroyed
    // test they would pass for roots.
    if (!o->_parent && !o->_destroyed) roots.push_back(o.get());
  }
  return roots;
}

SceneObject* Scene::Find(std::string_view objectName, bool includeSwitchedOff) const {
  for (const auto& o : _objects) {
    // The first match in list order wins when names repeat.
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

// Takes a tree out of this scene for Adopt in another. Unregister resets the callback slots to -1,
// without which Enlist would take the components for listed. The returned root owns the rest of
// the tree through _carried, and its _parent is left as it was.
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
  // Unpacks _carried into one flat list, which grows as it is walked, so that _objects owns each
  // object directly again.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (auto& carried : all[i]->_carried) all.push_back(std::move(carried));
    all[i]->_carried.clear();
  }
  for (auto& o : all) {
    o->_scene = this;
    for (auto& c : o->_components) Register(*c);
    // Release took the tree off the old scene's queues, so what was still due, a wake or a finish,
    // is queued here again.
    if (!o->_awake) _pendingAwake.push_back(o.get());
    if (o->_destroyed) _pendingDestroy.push_back(o.get());
    _objects.push_back(std::move(o));
  }
}

}  // namespace kindling
