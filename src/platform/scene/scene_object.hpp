#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/handle.hpp"
#include "platform/scene/transform.hpp"

namespace kindling {

// A forward declaration is enough here and avoids a circle, since scene.hpp includes this header.
class Scene;

// A thing in a scene: name, tag, layer, an on/off flag, a transform and the components it owns.
class SceneObject : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag;
  int layer = 0;
  // Keeps a pointer to this object, so the object must stay at one address.
  Transform transform{*this};

  Scene& GetScene() const { return *_scene; }
  Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }

  // Switching off cascades to the children for callbacks; each keeps its own flag.
  void SwitchOn() { SetOn(true); }
  void SwitchOff() { SetOn(false); }
  void SetOn(bool on);
  bool IsOn() const { return _on; }
  bool IsOnInScene() const;
  bool IsDestroyed() const { return _destroyed; }
  bool IsAwake() const { return _awake; }

  SceneObject* Parent() const { return _parent; }
  const RecycledVector<SceneObject*>& Children() const { return _children; }
  void SetParent(SceneObject* parent, bool keepWorldPosition = false);
  SceneObject* FindChild(std::string_view childName) const;  // direct child
  SceneObject* FindDescendant(std::string_view descendantName);  // depth first, self included

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from a final type, so its exact type answers without a cast's walk
      // (layout asks every widget up the chain for these on every placement).
      for (const auto& c : _components) {
        const Component& component = *c;  // typeid of a plain reference: no call inside it
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      }
    } else {
      for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeSwitchedOff = false) {
    if (includeSwitchedOff || IsOnInScene()) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (SceneObject* child : _children) {
      if (T* t = child->GetComponentInChildren<T>(includeSwitchedOff)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeSwitchedOff = false) {
    if (!includeSwitchedOff && !_on) return;
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (SceneObject* child : _children) child->GetComponentsInChildren(out, includeSwitchedOff);
  }
  const RecycledVector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  void RefreshTree();
  void MarkDestroyed();

  Scene* _scene;
  SceneObject* _parent = nullptr;
  RecycledVector<SceneObject*> _children;
  RecycledVector<std::unique_ptr<Component>> _components;
  bool _on = true;
  // While false, Attach and RefreshTree leave the components alone.
  bool _awake = false;
  bool _destroyed = false;
  // Objects of this subtree while it moves between scenes.
  std::vector<std::unique_ptr<SceneObject>> _carried;
};

}  // namespace kindling
