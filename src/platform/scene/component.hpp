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
  // The per-frame callbacks' own bodies tell the scene they are not overridden, so it stops
  // calling them: a subclass must not call these base versions.
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() { _unusedCallbacks |= kPhysicsStep; }
  virtual void OnFrame() { _unusedCallbacks |= kFrame; }
  virtual void OnLateFrame() { _unusedCallbacks |= kLateFrame; }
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

 protected:
  // With nothing to do for a while, a component leaves its scene's per-frame lists until it
  // wakes again, so it costs the frame nothing in between.
  void SleepFrames();
  void WakeFrames();
  bool IsSleepingFrames() const { return _sleepingFrames; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Scheduler;
  enum Callback : unsigned char { kPhysicsStep = 1, kFrame = 2, kLateFrame = 4 };
  static constexpr int kCallbackLists = 3;
  static constexpr int ListOf(Callback callback) { return callback == kPhysicsStep ? 0 : callback == kFrame ? 1 : 2; }

  // Delivers OnCreated/OnSwitchedOn/OnSwitchedOff to match the current state.
  void Refresh();
  bool Uses(Callback callback) const { return (_unusedCallbacks & callback) == 0; }

  SceneObject* _object = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _firstFrameDone = false;
  bool _destroyDelivered = false;
  bool _sleepingFrames = false;
  unsigned char _unusedCallbacks = 0;
  // Where this component sits in its scene's per-callback lists while it is live; -1: absent.
  int _listSlots[kCallbackLists] = {-1, -1, -1};
  int _sequenceCount = 0;
  int _callCount = 0;
};

}  // namespace kindling
