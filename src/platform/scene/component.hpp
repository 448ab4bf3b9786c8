#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/handle.hpp"
#include "platform/sequence/sequence.hpp"

namespace kindling {

class SceneObject;
class Transform;

// Behaviour attached to a scene object. The scene drives the callbacks:
// OnCreated once when the object is first on in the scene, OnSwitchedOn/OnSwitchedOff whenever
// that changes, OnFirstFrame before the first OnFrame, then OnPhysicsStep (fixed 0.02 s),
// OnFrame and OnLateFrame every frame, and OnDestroyed last.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *_object; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Switched on as far as callbacks go: enabled, its object on in the scene, not destroyed.
  bool IsActive() const { return _live; }

  virtual void OnCreated() {}
  virtual void OnSwitchedOn() {}
  virtual void OnSwitchedOff() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDestroyed() {}
  virtual void OnContact(SceneObject& /*other*/) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnLowMemory() {}

  // Automation: a class that describes itself names itself and writes its fields.
  virtual const char* DescribedName() const { return nullptr; }
  virtual void Describe(nlohmann::json& /*out*/) const {}

  // Timed sequences stop when this component's object is switched off or destroyed.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  // Calls by name on game time; they outlive switching off and end with the component.
  void CallLater(const char* name, float seconds, std::function<void()> call);
  void CallRepeating(const char* name, float firstSeconds, float everySeconds, std::function<void()> call);
  void CancelCall(const char* name);
  void CancelAllCalls();
  bool IsCallPending(const char* name) const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Scheduler;
  // Delivers OnCreated/OnSwitchedOn/OnSwitchedOff to match the current state.
  void Refresh();

  SceneObject* _object = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _firstFrameDone = false;
  bool _destroyDelivered = false;
  int _sequenceCount = 0;
  int _callCount = 0;
};

}  // namespace kindling
