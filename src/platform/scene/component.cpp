/*
 * Turns changes of state into callbacks. Refresh compares whether a component should be live with
 * whether it is, then joins or leaves the scene's lists and calls the matching hook. Sequences and
 * timed calls go to the app's scheduler, and the two counts let a component that has none skip it.
 */
#include "platform/scene/component.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"

namespace kindling {

Component::~Component() {
  if (_sequenceCount > 0 || _callCount > 0) {
    if (App* app = App::CurrentOrNull()) {
      app->scheduler.StopOwnedBy(*this);
      app->scheduler.CancelCalls(*this, nullptr);
    }
  }
}

Transform& Component::GetTransform() const { return _object->transform; }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  Refresh();
}

void Component::SleepFrames() {
  if (_sleepingFrames) return;
  _sleepingFrames = true;
  if (_live) _object->GetScene().Delist(*this);
}

void Component::WakeFrames() {
  if (!_sleepingFrames) return;
  _sleepingFrames = false;
  if (_live) _object->GetScene().Enlist(*this);
}

void Component::Refresh() {
  if (!_object || !_object->IsAwake() || _destroyDelivered) return;
  const bool objectOn = _object->IsOnInScene();
  // This depends on the object alone, so a disabled component still gets its OnCreated, once.
  if (objectOn && !_created) {
    _created = true;
    OnCreated();
  }
  // OnCreated may have switched things; read the state again.
  const bool want = _enabled && _object->IsOnInScene();
  // The flag changes before the callbacks because they may re-enter Refresh. If OnSwitchedOn calls
  // SetEnabled(false), the nested call sees _live set and delivers OnSwitchedOff before the outer
  // one returns.
  if (want && !_live) {
    _live = true;
    Scene& scene = _object->GetScene();
    scene.Enlist(*this);
    if (!_firstFrameDone) scene.AwaitFirstFrame(*this);
    OnSwitchedOn();
  } else if (!want && _live) {
    _live = false;
    _object->GetScene().Delist(*this);
    // With _live already false, a sequence started from OnSwitchedOff is ignored, so none outlives
    // this stop.
    StopAllSequences();
    OnSwitchedOff();
  }
}

void Component::StartSequence(Sequence sequence) {
  if (!_live) return;  // a switched-off object runs no sequences
  App::Current().scheduler.Start(*this, std::move(sequence));
}

void Component::StopAllSequences() {
  if (_sequenceCount > 0) App::Current().scheduler.StopOwnedBy(*this);
}

void Component::CallLater(const char* name, float seconds, std::function<void()> call) {
  App& app = App::Current();
  // The due time is absolute: at game time 12 with a delay of 3, the call is due at 15. A period
  // of 0 means it does not repeat.
  app.scheduler.AddCall(*this, name, app.clock.Time() + seconds, 0.0, std::move(call));
}

void Component::CallRepeating(const char* name, float firstSeconds, float everySeconds, std::function<void()> call) {
  App& app = App::Current();
  // A zero period would spin forever in one frame.
  const double every = everySeconds > 0 ? everySeconds : Clock::kFixedStep;
  app.scheduler.AddCall(*this, name, app.clock.Time() + firstSeconds, every, std::move(call));
}

void Component::CancelCall(const char* name) {
  if (_callCount > 0) App::Current().scheduler.CancelCalls(*this, name);
}

void Component::CancelAllCalls() {
  if (_callCount > 0) App::Current().scheduler.CancelCalls(*this, nullptr);
}

bool Component::IsCallPending(const char* name) const {
  return _callCount > 0 && App::Current().scheduler.IsCallPending(*this, name);
}

}  // namespace kindling
