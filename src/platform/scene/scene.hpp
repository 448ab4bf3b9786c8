#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component_kind.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

// Owns its scene objects and drives their components' callbacks. Destroyed objects are
// switched off at once, get OnDestroyed at the end of the frame and are freed with the scene,
// so a raw pointer held inside one scene never dangles.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }

  // A new object waits for Awaken (done by Copy, by scene loading, or at the next frame's
  // start) before its components get any callback.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Awaken(SceneObject& root);
  void AwakenPending();
  void Destroy(SceneObject& object);

  void RunPhysicsStep();
  void RunFrame();
  void RunLateFrame();
  void FlushDestroyed();
  // Every active component, in the order they were attached; `visit` may change the scene.
  template <class F>
  void ForEachActive(F&& visit) {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = _components[i];
      if (c && c->IsActive()) visit(*c);
    }
  }
  // The active components that are a T, in the order they were attached, from a list the
  // scene keeps of each kind asked for (made on the first ask, then kept as components come and
  // go): a walk over one kind costs nothing for the others and tests no types.
  template <class T, class F>
  void ForEachActiveOf(F&& visit) {
    const RecycledVector<Component*>& members = KindMembers(KindOf<T>());
    const std::size_t count = members.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = members[i];
      if (c && c->IsActive()) visit(static_cast<T&>(*c));
    }
  }
  void Unload();

  std::vector<SceneObject*> Roots() const;
  std::size_t ObjectCount() const { return _objects.size(); }
  SceneObject* Find(std::string_view objectName, bool includeSwitchedOff = false) const;
  SceneObject* FindWithTag(std::string_view objectTag) const;
  template <class T>
  T* FindComponent(bool includeSwitchedOff = false) const {
    for (Component* c : _components) {
      if (!c || (!includeSwitchedOff && !c->IsActive())) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  const RecycledVector<Component*>& AllComponents() const { return _components; }
  // Components the frame pass calls (OnFrame) now.
  std::size_t FrameListLength() const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Component;
  void Register(Component& component);
  void Unregister(Component& component);
  void AwaitFirstFrame(Component& component) { _awaitingFirstFrame.push_back(&component); }
  // A live component joins the lists of the per-frame callbacks it overrides, and leaves them
  // when it stops being live, so the frame walks only components that have work to do.
  void Enlist(Component& component);
  void Delist(Component& component);
  void CompactLists();
  // Calls `callback` on its listed components that have had their first frame, and drops those
  // whose callback turned out not to be overridden.
  template <class Call>
  void RunCallback(Component::Callback callback, bool afterFirstFrame, Call call);
  std::unique_ptr<SceneObject> Release(SceneObject& root);
  const RecycledVector<Component*>& KindMembers(const ComponentKind& kind);
  void Adopt(std::unique_ptr<SceneObject> root);

  std::string _name;
  RecycledVector<std::unique_ptr<SceneObject>> _objects;
  RecycledVector<Component*> _components;
  // Live components by per-frame callback (physics step, frame, late frame); holes are null.
  RecycledVector<Component*> _callbackLists[Component::kCallbackLists];
  bool _listsHaveHoles = false;
  RecycledVector<Component*> _awaitingFirstFrame;
  RecycledVector<SceneObject*> _pendingAwake;
  RecycledVector<SceneObject*> _pendingDestroy;
  // Kept work lists (their buffers last), so waking and finishing objects allocates nothing.
  RecycledVector<SceneObject*> _awakening;  // a stack: a wake inside a wake works above it
  RecycledVector<SceneObject*> _pendingSpare;
  RecycledVector<SceneObject*> _destroyingSpare;
  RecycledVector<SceneObject*> _finishing;  // a stack, as _awakening
  bool _hasUnregistered = false;
  // The components of each kind asked for; the lists stay where they are while a walk adds kinds.
  struct Kind {
    const ComponentKind* kind;
    RecycledVector<Component*> members;  // holes are null until the destroyed are finished
  };
  RecycledVector<std::unique_ptr<Kind>> _kinds;
};

void Destroy(SceneObject& object);

}  // namespace kindling
