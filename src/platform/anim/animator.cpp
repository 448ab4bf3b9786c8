/*
 * Plays named states on independent layers and hands the events their clips pass to the listening
 * components of the same object. Authoring calls fill flat vectors that refer to each other by
 * index, so states and parameters must exist before the events and transitions that name them. On
 * each late frame a layer first takes at most one due transition, then moves its time on and
 * dispatches the events in between. Entering a state raises the layer's serial, and a running
 * dispatch loop compares it to notice that a handler changed the state under it.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_event_listener.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
// A tiny looping clip under a long stall would otherwise fire its events thousands of times.
constexpr std::int64_t kMaxLoopsPerAdvance = 64;
}  // namespace

void Animator::AddState(int layer, std::string name, float clipSeconds, bool loop) {
  if (layer < 0) {
    Log::Error("animator: a state needs a layer of 0 or more: " + name);
    return;
  }
  if (FindState(layer, name) >= 0) {
    Log::Error("animator: state added twice: " + name);
    return;
  }
  // Layers skipped over are created as well, with state -1; Advance passes over them until they
  // get a state.
  if (static_cast<std::size_t>(layer) >= _layers.size()) _layers.resize(static_cast<std::size_t>(layer) + 1);
  _states.push_back({std::move(name), layer, std::max(0.0f, clipSeconds), loop, {}});
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  if (l.firstState < 0) {
    l.firstState = static_cast<int>(_states.size()) - 1;
    Enter(layer, l.firstState, 0);
  }
}

void Animator::AddEvent(int layer, std::string_view state, float atSeconds, std::string name) {
  const int index = FindState(layer, state);
  if (index < 0) {
    Log::Error("animator: event " + name + " for a missing state " + std::string(state));
    return;
  }
  State& s = _states[static_cast<std::size_t>(index)];
  // A moment beyond the clip is pulled to its end so that it still fires: 1.5 on a clip of 1
  // second becomes 1.
  const float at = std::clamp(atSeconds, 0.0f, s.length);
  // upper_bound places an event after those with the same time, so equal moments fire in the order
  // they were added. AdvanceLayer relies on the sorting to stop at the first event that lies
  // ahead.
  auto after = std::upper_bound(s.events.begin(), s.events.end(), at, [](float t, const ClipEvent& e) { return t < e.at; });
  s.events.insert(after, {at, std::move(name)});
}

void Animator::AddBool(std::string name, bool initial) {
  if (FindParameter(name) >= 0) {
    Log::Error("animator: parameter added twice: " + name);
    return;
  }
  _parameters.push_back({std::move(name), initial, initial});
}

void Animator::AddTransition(int layer, std::string_view from, std::string_view parameter, bool value, std::string_view to) {
  const int fromState = FindState(layer, from);
  const int toState = FindState(layer, to);
  const int param = FindParameter(parameter);
  if (fromState < 0 || toState < 0 || param < 0 || fromState == toState) {
    // A transition to itself would restart the state at every advance.
    Log::Error("animator: bad transition " + std::string(from) + " -> " + std::string(to) + " on " + std::string(parameter));
    return;
  }
  _transitions.push_back({layer, fromState, param, value, toState});
  // The layer may already be in `from` with the parameter at `value`, so the next advance has to
  // look.
  _transitionsDue = true;
}

int Animator::FindState(int layer, std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i) {
    if ((layer == kAnyLayer || _states[i].layer == layer) && _states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Report(std::string_view what, std::string_view name) {
  // Asked for every frame by mistake, it would flood the log: say it once.
  if (_reported) return;
  _reported = true;
  Log::Error("animator: " + std::string(what) + " " + std::string(name));
}

void Animator::Enter(int layer, int state, double seconds) {
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  l.state = state;
  l.time = seconds;
  l.fresh = true;
  // Moves on even when the same state is entered again, which a comparison of state indices would
  // miss.
  ++l.serial;
  _transitionsDue = true;
}

void Animator::Play(std::string_view state, int layer) {
  const int index = FindState(layer, state);
  if (index < 0) {
    Report("no state", state);
    return;
  }
  const int onLayer = _states[static_cast<std::size_t>(index)].layer;
  if (_layers[static_cast<std::size_t>(onLayer)].state != index) Enter(onLayer, index, 0);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int index = FindState(layer, state);
  if (index < 0) {
    Report("no state", state);
    return;
  }
  const State& s = _states[static_cast<std::size_t>(index)];
  // Whole loops are kept for a looping state: 2.5 on a clip of 2 seconds starts at 5 seconds. A
  // clip that plays once is held at 2, its end.
  double seconds = std::max(0.0f, normalizedTime) * static_cast<double>(s.length);
  if (!s.loop) seconds = std::min(seconds, static_cast<double>(s.length));
  Enter(s.layer, index, seconds);
}

void Animator::SetBool(std::string_view parameter, bool value) {
  const int index = FindParameter(parameter);
  if (index < 0) {
    Report("no parameter", parameter);
    return;
  }
  Parameter& p = _parameters[static_cast<std::size_t>(index)];
  if (p.value != value) _transitionsDue = true;
  p.value = value;
}

bool Animator::GetBool(std::string_view parameter) const {
  const int index = FindParameter(parameter);
  return index >= 0 && _parameters[static_cast<std::size_t>(index)].value;
}

std::string_view Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const int state = _layers[static_cast<std::size_t>(layer)].state;
  return state < 0 ? std::string_view{} : std::string_view(_states[static_cast<std::size_t>(state)].name);
}

float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  const Layer& l = _layers[static_cast<std::size_t>(layer)];
  if (l.state < 0) return 0;
  const State& s = _states[static_cast<std::size_t>(l.state)];
  // A clip without length counts as finished, and the division below never sees a zero.
  if (s.length <= 0) return 1;
  const double t = l.time / s.length;
  return static_cast<float>(s.loop ? t : std::min(t, 1.0));
}

void Animator::Advance(float seconds) {
  const double step = static_cast<double>(std::max(0.0f, seconds)) * std::max(0.0f, speed);
  // Advance may also be called on an inactive object; only a change from active to inactive during
  // the loop ends it early.
  const bool wasActive = IsActive();
  // An event handler may make a later layer's transition due within this advance.
  const bool dueBefore = _transitionsDue;
  // Cleared before the loop, so what Enter or a handler sets during it lasts until the next
  // advance. A chain from A to B to C therefore takes two advances.
  _transitionsDue = false;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    if (_layers[static_cast<std::size_t>(layer)].state < 0) continue;
    if (dueBefore || _transitionsDue) TakeTransition(layer);
    AdvanceLayer(layer, step);
    // An event handler switched the object off: it starts over when it comes back.
    if (wasActive && !IsActive()) return;
  }
}

void Animator::TakeTransition(int layer) {
  const int state = _layers[static_cast<std::size_t>(layer)].state;
  // Searched in the order the transitions were added: the first match wins.
  for (const Transition& t : _transitions) {
    if (t.layer == layer && t.from == state && _parameters[static_cast<std::size_t>(t.parameter)].value == t.value) {
      Enter(layer, t.to, 0);
      return;
    }
  }
}

void Animator::AdvanceLayer(int layer, double seconds) {
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  const State& s = _states[static_cast<std::size_t>(l.state)];
  const std::uint32_t serial = l.serial;
  const double from = l.time;
  // An event exactly at `from` belongs to the previous advance, except right after the state was
  // entered. So adjoining advances neither skip nor repeat an event.
  const bool includeFrom = l.fresh;
  l.fresh = false;
  const double length = s.length;
  double to = from + seconds;
  if (length <= 0) {
    // A clip without length is over as soon as it starts: its events fire once.
    l.time = 0;
    if (!includeFrom) return;
    for (const ClipEvent& e : s.events) {
      Dispatch(e.name);
      if (_layers[static_cast<std::size_t>(layer)].serial != serial) return;
    }
    return;
  }
  if (!s.loop) to = std::min(to, length);
  l.time = to;
  if (s.events.empty()) return;

  // With length 2, from 3 and to 7 this gives loops 1 to 3, starting at 2, 4 and 6. An event at
  // 0.5 then falls at 2.5, 4.5 and 6.5; the first is already past and is skipped.
  std::int64_t firstLoop = s.loop ? static_cast<std::int64_t>(std::floor(from / length)) : 0;
  const std::int64_t lastLoop = s.loop ? static_cast<std::int64_t>(std::floor(to / length)) : 0;
  // After a long stall the oldest loops are dropped and their events never fire.
  firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerAdvance);
  for (std::int64_t loop = firstLoop; loop <= lastLoop; ++loop) {
    const double start = static_cast<double>(loop) * length;
    for (const ClipEvent& e : s.events) {
      const double at = start + e.at;
      if (at > to) break;
      if (at < from || (at == from && !includeFrom)) continue;
      Dispatch(e.name);
      // The handler played another state (or switched the object off): the old clip's
      // remaining events no longer happen.
      if (_layers[static_cast<std::size_t>(layer)].serial != serial) return;
    }
  }
}

void Animator::Dispatch(std::string_view eventName) {
  SceneObject& object = Object();
  // Turns false once a handler has destroyed the object, which ends the round before further
  // components are called.
  Handle<SceneObject> alive(&object);
  // The count is taken up front, so components appended by a handler do not get this event; the
  // second bound in the loop covers a list that shrank.
  const std::size_t count = object.Components().size();
  for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    if (!c->IsActive()) continue;
    if (auto* listener = dynamic_cast<AnimationEventListener*>(c)) listener->OnAnimationEvent(eventName);
    if (!alive) return;
  }
}

void Animator::OnLateFrame() { Advance(App::Current().clock.DeltaTime()); }

// Going through Enter raises each serial, so an AdvanceLayer whose handler switched the object off
// stops firing the old clip's events.
void Animator::OnSwitchedOff() {
  for (int layer = 0; layer < LayerCount(); ++layer) {
    const int first = _layers[static_cast<std::size_t>(layer)].firstState;
    if (first >= 0) Enter(layer, first, 0);
  }
  for (Parameter& p : _parameters) p.value = p.initial;
  _transitionsDue = true;
}

}  // namespace kindling
