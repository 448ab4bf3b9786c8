/*
 * Turns events queued by the drivers into one frame's view of touches, mouse buttons and keys.
 * BeginFrame settles the last frame, then sends the queue through Dispatch and Apply; an event
 * that would change something twice in one frame goes to _deferred, which becomes the start of the
 * next queue. _tracks holds the working state of touches, and _touches is the copy callers read,
 * rebuilt by BeginFrame and Settle. Queueing an event changes nothing the queries report until a
 * later BeginFrame.
 */
#include "platform/input/input.hpp"

#include <algorithm>

namespace kindling {
namespace {

// The upper half of a channel number. It keeps touch 2, mouse button 2 and key slot 2 from waiting
// for each other.
enum ChannelKind : std::int64_t { kTouchChannel = 0, kMouseChannel = 1, kKeyChannel = 2, kNoChannel = 3 };

// Folds only A to Z; other bytes must match exactly. Sizes are compared first because std::equal
// reads as many characters of b as a has.
bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

}  // namespace

Input::Input() {
  // Enough for a busy frame; a bigger burst grows these once and they keep the room.
  _queue.reserve(64);
  _deferred.reserve(64);
  _waitingChannels.reserve(16);
  _tracks.reserve(16);
  _touches.reserve(16);
  _keys.reserve(16);
}

void Input::QueueTouchDown(int id, Vec2 point) {
  // A driver's touch with the mouse's id would mix with the left button's track, so it is dropped.
  if (id != kMouseTouchId) _queue.push_back({EventKind::TouchDown, id, point});
}

void Input::QueueTouchMove(int id, Vec2 point) {
  if (id != kMouseTouchId) _queue.push_back({EventKind::TouchMove, id, point});
}

void Input::QueueTouchUp(int id, Vec2 point) {
  if (id != kMouseTouchId) _queue.push_back({EventKind::TouchUp, id, point});
}

void Input::QueueMouseDown(int button, Vec2 point) {
  if (ValidButton(button)) _queue.push_back({EventKind::MouseDown, button, point});
}

void Input::QueueMouseMove(Vec2 point) { _queue.push_back({EventKind::MouseMove, 0, point}); }

void Input::QueueMouseUp(int button, Vec2 point) {
  if (ValidButton(button)) _queue.push_back({EventKind::MouseUp, button, point});
}

void Input::QueueKeyDown(std::string_view name) {
  // The name becomes a slot index here, so the event keeps no view into the driver's string.
  if (!name.empty()) _queue.push_back({EventKind::KeyDown, KeySlotFor(name), {}});
}

void Input::QueueKeyUp(std::string_view name) {
  if (!name.empty()) _queue.push_back({EventKind::KeyUp, KeySlotFor(name), {}});
}

void Input::QueueReleaseAll() { _queue.push_back({EventKind::ReleaseAll, 0, {}}); }

void Input::BeginFrame() {
  // Does nothing after an EndFrame; without one, it retires the last frame's edges and ended
  // touches here.
  Settle();
  _settled = false;
  for (Track& t : _tracks) {
    // Several moves in one frame give one delta, from this point to the last one.
    t.frameStart = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
  }
  _waitingChannels.clear();
  _deferred.clear();
  for (std::size_t i = 0; i < _queue.size(); ++i) Dispatch(_queue[i]);
  // What had to wait goes first next frame, ahead of anything the drivers add meanwhile.
  _queue.swap(_deferred);
  // After the swap this holds the events just handled; clearing it keeps its room for the next
  // frame.
  _deferred.clear();

  _touches.clear();
  for (Track& t : _tracks) {
    Touch& touch = t.touch;
    if (touch.phase == TouchPhase::Began) {
      touch.deltaPosition = {};
    } else {
      // An ended touch gets a delta too, so movement up to the release is not lost.
      touch.deltaPosition = touch.position - t.frameStart;
      if (touch.phase != TouchPhase::Ended) {
        // Only the end point counts: a touch that moves away and back within the frame is
        // Stationary.
        touch.phase = touch.position == t.frameStart ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    _touches.push_back(touch);
  }
}

void Input::EndFrame() { Settle(); }

void Input::Settle() {
  if (_settled) return;
  _settled = true;
  // Ended tracks stay until now because they are what makes a new press with the same id wait.
  std::erase_if(_tracks, [](const Track& t) { return t.touch.phase == TouchPhase::Ended; });
  _touches.clear();
  // Between frames what is still held just rests: nothing began or ended "now".
  for (Track& t : _tracks) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
    _touches.push_back(t.touch);
  }
  for (Switch& s : _mouseButtons) s.wentDown = s.wentUp = false;
  for (KeySlot& k : _keys) k.state.wentDown = k.state.wentUp = false;
}

// Packs kind and id into one number: key slot 5 gives (2 << 32) | 5. The cast to 32 unsigned bits
// stops the mouse's id of -1 from spreading its sign over the kind.
std::int64_t Input::Channel(const Event& event) {
  std::int64_t kind = kTouchChannel;
  std::int64_t id = event.id;
  switch (event.kind) {
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp:
      break;
    case EventKind::MouseMove:
      id = kMouseTouchId;
      break;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
      // The left button and the mouse's touch change together, so they share one channel.
      if (event.id == 0) {
        id = kMouseTouchId;
      } else {
        kind = kMouseChannel;
      }
      break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      kind = kKeyChannel;
      break;
    case EventKind::ReleaseAll:
      kind = kNoChannel;
      break;
  }
  return (kind << 32) | static_cast<std::uint32_t>(id);
}

// Two quick taps queued together as down, up, down, up take four frames: one event applies in
// each, and the rest wait in order.
void Input::Dispatch(const Event& event) {
  if (event.kind == EventKind::ReleaseAll) {
    ReleaseEverything();
    return;
  }
  // Once one event of a touch, button or key waits, the later ones wait behind it in order.
  const std::int64_t channel = Channel(event);
  if (std::find(_waitingChannels.begin(), _waitingChannels.end(), channel) != _waitingChannels.end()) {
    _deferred.push_back(event);
  } else if (!Apply(event)) {
    _waitingChannels.push_back(channel);
    _deferred.push_back(event);
  }
}

// Gives whatever is held an ordinary release through Dispatch, so an input that began this frame
// still shows as down now and ends on the next. Applying a release only marks a track Ended, so
// _tracks does not change size during the loop.
void Input::ReleaseEverything() {
  for (std::size_t i = 0; i < _tracks.size(); ++i) {
    const Touch& t = _tracks[i].touch;
    if (t.phase == TouchPhase::Ended) continue;
    if (t.id == kMouseTouchId) {
      Dispatch({EventKind::MouseUp, 0, t.position});
    } else {
      Dispatch({EventKind::TouchUp, t.id, t.position});
    }
  }
  // Button 0 is left out because its release came with the mouse's touch above.
  for (int b = 1; b < kMouseButtons; ++b) {
    if (_mouseButtons[b].held) Dispatch({EventKind::MouseUp, b, _mousePosition});
  }
  for (std::size_t k = 0; k < _keys.size(); ++k) {
    if (_keys[k].state.held) Dispatch({EventKind::KeyUp, static_cast<int>(k), {}});
  }
}

bool Input::Apply(const Event& event) {
  switch (event.kind) {
    case EventKind::TouchDown:
      return TouchDown(event.id, event.point);
    case EventKind::TouchMove:
      return TouchMove(event.id, event.point);
    case EventKind::TouchUp:
      return TouchUp(event.id, event.point);
    case EventKind::MouseDown:
      if (event.id == 0) {
        // The touch goes first because it can refuse, and then the button must still be unchanged
        // for the retry. The switch's own answer needs no check: its edges are set and cleared
        // together with the touch's phase.
        if (!TouchDown(kMouseTouchId, event.point)) return false;
        SwitchDown(_mouseButtons[0]);
      } else if (!SwitchDown(_mouseButtons[event.id])) {
        return false;
      }
      _mousePosition = event.point;
      return true;
    case EventKind::MouseUp:
      if (event.id == 0) {
        if (!TouchUp(kMouseTouchId, event.point)) return false;
        SwitchUp(_mouseButtons[0]);
      } else if (!SwitchUp(_mouseButtons[event.id])) {
        return false;
      }
      _mousePosition = event.point;
      return true;
    case EventKind::MouseMove:
      // Right after a release the mouse's touch is still Ended, so the move waits and
      // MousePosition stays at the release point for that frame.
      if (!TouchMove(kMouseTouchId, event.point)) return false;
      _mousePosition = event.point;
      return true;
    case EventKind::KeyDown:
      return SwitchDown(_keys[static_cast<std::size_t>(event.id)].state);
    case EventKind::KeyUp:
      return SwitchUp(_keys[static_cast<std::size_t>(event.id)].state);
    case EventKind::ReleaseAll:
      break;
  }
  return true;
}

bool Input::TouchDown(int id, Vec2 point) {
  Track* t = FindTrack(id);
  if (!t) {
    _tracks.push_back({Touch{id, point, {}, TouchPhase::Began}, point});
    return true;
  }
  if (t->touch.phase == TouchPhase::Ended) return false;  // a new press starts next frame
  t->touch.position = point;  // a repeated down of a held touch only moves it
  return true;
}

bool Input::TouchMove(int id, Vec2 point) {
  Track* t = FindTrack(id);
  if (!t) return true;  // the mouse moving with no button down, or a stray move
  if (t->touch.phase == TouchPhase::Ended) return false;
  t->touch.position = point;
  return true;
}

bool Input::TouchUp(int id, Vec2 point) {
  Track* t = FindTrack(id);
  // Nothing is left to end, so the event counts as handled; false would put it back in the queue.
  if (!t || t->touch.phase == TouchPhase::Ended) return true;
  if (t->touch.phase == TouchPhase::Began) return false;  // a quick tap ends next frame
  t->touch.phase = TouchPhase::Ended;
  t->touch.position = point;
  return true;
}

bool Input::SwitchDown(Switch& s) {
  // Released this frame, so the press waits. With the matching test in SwitchUp, wentDown and
  // wentUp are never both set.
  if (s.wentUp) return false;
  if (!s.held) s.held = s.wentDown = true;  // key repeat leaves a held key as it is
  return true;
}

bool Input::SwitchUp(Switch& s) {
  if (s.wentDown) return false;
  // Releasing something that is not held is accepted without an edge.
  if (s.held) {
    s.held = false;
    s.wentUp = true;
  }
  return true;
}

Input::Track* Input::FindTrack(int id) {
  for (Track& t : _tracks) {
    if (t.touch.id == id) return &t;
  }
  return nullptr;
}

// Slots are never removed or reordered, so the index in a waiting event stays right even when
// _keys grows and moves. A name seen for the first time gets a new slot, also on a key up.
int Input::KeySlotFor(std::string_view name) {
  for (std::size_t i = 0; i < _keys.size(); ++i) {
    if (SameName(_keys[i].name, name)) return static_cast<int>(i);
  }
  _keys.push_back({std::string(name), {}});
  return static_cast<int>(_keys.size() - 1);
}

// Adds no slot, unlike KeySlotFor: a name no driver has queued gives null, which the key queries
// report as false.
const Input::KeySlot* Input::FindKey(std::string_view name) const {
  for (const KeySlot& k : _keys) {
    if (SameName(k.name, name)) return &k;
  }
  return nullptr;
}

// An index out of range gives false, where GetTouch would throw.
bool Input::PressBegan(int index) const {
  return index >= 0 && index < TouchCount() && _touches[static_cast<std::size_t>(index)].phase == TouchPhase::Began;
}

bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && _mouseButtons[button].wentDown; }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && _mouseButtons[button].held; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && _mouseButtons[button].wentUp; }

bool Input::GetKeyDown(std::string_view name) const {
  const KeySlot* k = FindKey(name);
  return k && k->state.wentDown;
}

bool Input::GetKey(std::string_view name) const {
  const KeySlot* k = FindKey(name);
  return k && k->state.held;
}

bool Input::GetKeyUp(std::string_view name) const {
  const KeySlot* k = FindKey(name);
  return k && k->state.wentUp;
}

}  // namespace kindling
